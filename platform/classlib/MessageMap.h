// Message maps: per-class tables from a message or command to a member function.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "platform/windowing/WinTypes.h"

class CCmdTarget;

struct MessageEntry {
    enum class Kind { Message, Command };
    Kind kind = Kind::Message;
    UINT message = 0;   // for Kind::Message
    UINT code = 0;      // notification code for Kind::Command (BN_CLICKED, 0 for menus and keys)
    UINT firstId = 0;   // command id range for Kind::Command
    UINT lastId = 0;
    // Calls the handler. Messages get their wParam and lParam; commands get the id as wParam.
    LRESULT (*call)(CCmdTarget& target, WPARAM wParam, LPARAM lParam) = nullptr;
};

struct MessageMap {
    const MessageMap* base = nullptr;
    std::span<const MessageEntry> entries;
};

namespace message_map_detail {

template <typename Method>
struct MethodTraits;
template <typename Class, typename Result, typename... Arguments>
struct MethodTraits<Result (Class::*)(Arguments...)> {
    using Owner = Class;
    using Return = Result;
    static constexpr std::size_t arity = sizeof...(Arguments);
};

// Adapts a handler of any of the usual shapes to the one calling convention of the table:
// void(), void(one argument from wParam), void/LRESULT(wParam, lParam), and results that
// convert to LRESULT (a pointer, such as the icon of WM_QUERYDRAGICON, or a number).
template <auto Method>
LRESULT Invoke(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
    using Traits = MethodTraits<decltype(Method)>;
    auto& self = static_cast<typename Traits::Owner&>(target);
    auto call = [&]() -> decltype(auto) {
        if constexpr (Traits::arity == 0) {
            return (self.*Method)();
        } else if constexpr (Traits::arity == 1) {
            return (self.*Method)(static_cast<UINT>(wParam));
        } else {
            return (self.*Method)(static_cast<UINT>(wParam), lParam);
        }
    };
    if constexpr (std::is_void_v<typename Traits::Return>) {
        call();
        return 0;
    } else if constexpr (std::is_pointer_v<typename Traits::Return>) {
        return reinterpret_cast<LRESULT>(call());
    } else {
        return static_cast<LRESULT>(call());
    }
}

}  // namespace message_map_detail

template <auto Method>
constexpr MessageEntry OnMessage(UINT message) {
    return {MessageEntry::Kind::Message, message, 0, 0, 0, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageEntry OnCommand(UINT id) {
    return {MessageEntry::Kind::Command, 0, 0, id, id, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageEntry OnCommandRange(UINT firstId, UINT lastId) {
    return {MessageEntry::Kind::Command, 0, 0, firstId, lastId, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageEntry OnClicked(UINT id) {
    return {MessageEntry::Kind::Command, 0, BN_CLICKED, id, id, &message_map_detail::Invoke<Method>};
}
template <auto Method>
constexpr MessageEntry OnClickedRange(UINT firstId, UINT lastId) {
    return {MessageEntry::Kind::Command, 0, BN_CLICKED, firstId, lastId, &message_map_detail::Invoke<Method>};
}

// Every class with a message map declares it with these two members:
//   static const MessageMap* GetThisMessageMap();
//   const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
// and defines GetThisMessageMap as a static table whose base is the base class's table.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    // Runs the handler of command `id` with notification `code`; FALSE when no table has one.
    virtual BOOL OnCmdMsg(UINT id, UINT code);
};
