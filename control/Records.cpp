// CGameDlg's record: loaded at start-up, replaced by a better result, kept in the records file.
#include "app/GameDlg.h"
#include "control/NumberRule.h"
#include "control/RecordsFile.h"
#include "platform/classlib/CWinApp.h"

void CGameDlg::LoadRecord() {
    m_recordPaths = RecordsFile::CandidatePaths();
    // Where no path can be read or created, no record stands and the first won game sets one.
    m_nRecordTime = RecordsFile::kNoRecord;
    m_nRecordMoves = RecordsFile::kNoRecord;
    for (const std::string& path : m_recordPaths) {
        m_pszRecordPath = path.c_str();
        if (TryReadRecord() || TryCreateRecordsFile()) {
            UpdateData(FALSE);
            m_fileRecords.Close();
            return;
        }
    }
}

bool CGameDlg::TryReadRecord() {
    if (!m_fileRecords.Open(m_pszRecordPath, CStdioFile::modeRead | CStdioFile::typeText)) {
        return false;
    }
    const StoredRecord stored = RecordsFile::Read(m_fileRecords);
    m_strRecordText = stored.text;
    m_strRecordHolder = stored.holder;
    m_nRecordTime = stored.time;
    m_nRecordMoves = stored.moves;
    return true;
}

bool CGameDlg::TryCreateRecordsFile() {
    if (!RecordsFile::WriteAtomically(m_fileRecords, m_pszRecordPath, RecordsFile::NewFileLines())) {
        return false;
    }
    m_strRecordText.Empty();
    if (m_fileRecords.Open(m_pszRecordPath, CStdioFile::modeRead | CStdioFile::typeText)) {
        m_strRecordText = RecordsFile::Read(m_fileRecords).text;
    }
    m_nRecordTime = RecordsFile::kNoRecord;
    m_nRecordMoves = RecordsFile::kNoRecord;
    m_strRecordHolder = "?????";
    return true;
}

void CGameDlg::ApplyRecordRule() {
    // Read from the texts the window showed: the idle ticks under the win message have already
    // zeroed the counters.
    const int time = LeadingNumber(m_strTimeText).value_or(0);
    const int moves = LeadingNumber(m_strMovesText).value_or(0);
    // Another copy of the game may have stored a better record since this one loaded it.
    TakeInBetterStoredRecord(CStdioFile::modeRead | CStdioFile::typeText);
    if (!IsBetterRecord(time, moves, m_nRecordTime, m_nRecordMoves)) {
        return;
    }
    m_nRecordTime = time;
    m_nRecordMoves = moves;
    m_strRecordHolder = m_strPlayerName;
    CString message;
    message.Format("Поздравляю, %s!Ты установил новый рекорд!", m_strRecordHolder.GetString());
    AfxMessageBox(message, MB_ICONINFORMATION | MB_OK);
    m_strRecordText.Format("%s за %d секунд %d ходов", m_strPlayerName.GetString(), m_nRecordTime, m_nRecordMoves);
    UpdateData(FALSE);
    // Saved at once, so that a session that ends without Exit keeps it too.
    SaveRecord();
}

void CGameDlg::SaveRecord() {
    // The file must exist and be writable; a missing or write-protected file is left alone.
    const UINT readWrite = CStdioFile::modeReadWrite | CStdioFile::modeNoTruncate | CStdioFile::typeText;
    if (TakeInBetterStoredRecord(readWrite) != StoredRecordCheck::OursStands) {
        return;
    }
    RecordsFile::WriteAtomically(m_fileRecords, m_pszRecordPath,
                                 RecordsFile::RecordLines(m_strRecordHolder, m_nRecordTime, m_nRecordMoves));
}

CGameDlg::StoredRecordCheck CGameDlg::TakeInBetterStoredRecord(UINT openFlags) {
    if (m_pszRecordPath == nullptr || !m_fileRecords.Open(m_pszRecordPath, openFlags)) {
        return StoredRecordCheck::Unreadable;
    }
    const StoredRecord stored = RecordsFile::Read(m_fileRecords);
    m_fileRecords.Close();
    if (!IsBetterRecord(stored.time, stored.moves, m_nRecordTime, m_nRecordMoves)) {
        return StoredRecordCheck::OursStands;
    }
    // Another copy of the game has stored a better record: it stands, here too.
    m_nRecordTime = stored.time;
    m_nRecordMoves = stored.moves;
    m_strRecordHolder = stored.holder;
    m_strRecordText = stored.text;
    UpdateData(FALSE);
    return StoredRecordCheck::TheirsTakenIn;
}
