// CGameDlg's record: loaded at start-up, replaced by a better result, kept in the records file.
#include "app/GameDlg.h"
#include "records/NumberRule.h"
#include "records/RecordsFile.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/RewritableFile.h"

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
    if (!RecordsFile::Create(m_pszRecordPath, RecordsFile::NewFileLines())) {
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
    TakeInBetterStoredRecord(m_pszRecordPath);
    if (!IsBetterRecord(time, moves, m_nRecordTime, m_nRecordMoves)) {
        return;
    }
    m_nRecordTime = time;
    m_nRecordMoves = moves;
    m_strRecordHolder = m_strPlayerName;
    // Stored before the box is shown, so that the box tells what is already true and a session
    // that ends while it is open keeps the record.
    int error = 0;
    const SaveOutcome saved = WriteRecord(error);
    if (saved == SaveOutcome::TheirsKept) {
        return;  // another copy stored a better one meanwhile: it stands, and no congratulation
    }
    CString message;
    message.Format("Поздравляю, %s!Ты установил новый рекорд!", m_strRecordHolder.GetString());
    AfxMessageBox(message, MB_ICONINFORMATION | MB_OK);
    m_strRecordText.Format("%s за %d секунд %d ходов", m_strPlayerName.GetString(), m_nRecordTime, m_nRecordMoves);
    UpdateData(FALSE);
    if (saved == SaveOutcome::Failed) {
        ReportRecordNotSaved(error);
    }
}

void CGameDlg::SaveRecord() {
    int error = 0;
    if (WriteRecord(error) == SaveOutcome::Failed) {
        ReportRecordNotSaved(error);
    }
}

void CGameDlg::OnEndSession(BOOL ending) {
    if (ending) {
        // No box can be answered any more; a save that fails leaves the file as it was.
        int error = 0;
        WriteRecord(error);
    }
}

CGameDlg::SaveOutcome CGameDlg::WriteRecord(int& error) {
    RewritableFile file;
    switch (file.Open(m_pszRecordPath)) {
    case RewritableFile::Status::Missing:
    case RewritableFile::Status::WriteProtected:
        return SaveOutcome::LeftOut;  // the file must exist and be writable; otherwise the save is left out quietly
    case RewritableFile::Status::Failed:
        error = file.Error();
        return SaveOutcome::Failed;
    case RewritableFile::Status::Open:
        break;
    }
    // Under the file's lock, so that no other copy can store a better record between this look and the write.
    if (TakeInBetterStoredRecord(file.RealPath().c_str()) == StoredRecordCheck::TheirsTakenIn) {
        return SaveOutcome::TheirsKept;
    }
    const RecordsFile::Lines lines = RecordsFile::RecordLines(m_strRecordHolder, m_nRecordTime, m_nRecordMoves);
    if (!file.Replace(RecordsFile::Bytes(lines))) {
        error = file.Error();
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

void CGameDlg::ReportRecordNotSaved(int error) {
    // The record stays in memory and on screen; the next save tries again.
    AfxMessageBox(RecordsFile::SaveFailureMessage(m_pszRecordPath, error), MB_ICONERROR | MB_OK);
}

CGameDlg::StoredRecordCheck CGameDlg::TakeInBetterStoredRecord(const char* path) {
    if (path == nullptr || !m_fileRecords.Open(path, CStdioFile::modeRead | CStdioFile::typeText)) {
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
