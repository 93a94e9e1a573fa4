// CCmdTarget: the search of the message map chain for a command's handler.
#include "platform/classlib/MessageMap.h"

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMap map{nullptr, {}};
    return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code) {
    // The most derived table first, then each base's: the first matching entry handles it.
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const MessageEntry& entry : map->entries) {
            if (entry.kind == MessageEntry::Kind::Command && entry.code == code && id >= entry.firstId &&
                id <= entry.lastId) {
                entry.call(*this, id, 0);
                return TRUE;
            }
        }
    }
    return FALSE;
}
