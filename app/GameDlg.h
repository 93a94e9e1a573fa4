// CGameDlg: the main window, which owns every control, counter and piece of game state.
#pragma once

#include <array>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/classlib/CButton.h"
#include "platform/base/CString.h"
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CEdit.h"
#include "platform/classlib/CStdioFile.h"
#include "windows/ProgressGame.h"

enum class PictureSet { Once, Elf };

class CGameDlg : public CDialog {
public:
    static constexpr int kImageSlots = 18;
    static constexpr int kBlankSlot = 16;
    static constexpr int kPreviewSlot = 17;

    CGameDlg();
    ~CGameDlg() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    BOOL PreTranslateMessage(MSG* message) override;

    // Board: tile grid, layouts, move rule, placement count and win sequence.
    void ResetNumbers();
    void ShuffleNumbers();
    BOOL FindBlankNeighbour(POINT clickPoint, POINT* probePoint);
    void OnTileClicked();
    void UpdatePlacement();
    void CheckForWin();

    // Picture modes.
    void OnModeClicked();
    void LoadPictureSet(PictureSet set);
    void ShufflePictures();

    // Game control and clock.
    void OnStartRestart();
    void OnExitStop();
    void OnTimer(UINT_PTR timerId);

    // Auto-assembly and its unlock.
    void OnUnlock();
    void OnAutoAssemble();

    // Auxiliary windows.
    void OnChangeName();
    void OnAboutCommand();
    void OnLogOff();

    // The members the game's behaviour is told in; public so that tests can read them back.
    std::array<CButton, 16> m_btnTiles;  // board order
    CButton m_btnStart;
    CButton m_btnExit;
    CButton m_btnPreview;
    CButton m_btnAutoAssemble;
    CButton m_btnUnlock;
    CEdit m_editPassword;
    CProgressGame m_progressGame;
    CEdit m_editPlayerName;
    CEdit m_editRecord;

    int m_nMode = 0;
    CString m_strPassword;
    CString m_strPlayerName;
    CString m_strRecordText;
    CString m_strTimeText;
    CString m_strMovesText;
    CString m_strRecordHolder;
    int m_nGameState = 0;
    int m_nMoves = 0;
    int m_nSeconds = 0;
    int m_nPlaced = 0;
    int m_nRecordTime = 0;
    int m_nRecordMoves = 0;
    CBitmap* m_pImages = nullptr;  // kImageSlots slots while the table lives
    CStdioFile m_fileRecords;
    const char* m_pszRecordPath = nullptr;
    RECT m_rcTile{};
    HACCEL m_hAccel = nullptr;
    HICON m_hIcon = nullptr;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();

private:
    static constexpr UINT_PTR kClockTimer = 1;

    // Start-up steps and the records, each in the folder of the subsystem it belongs to.
    void CreateImageTable();
    void FreeImageTable();
    void LoadImageIntoSlot(int slot, UINT bitmapId);
    void ShowNumbersPreview();
    void LoadRecord();
    void ApplyRecordRule();
    void SaveRecord();
    BOOL AskPlayerNameAtStartUp();
    void ShowAboutBox();
    CWnd* TileAt(int position);  // 1..16 in board order
    CString TileCaption(int position);

    // Board helpers.
    static CString CaptionOfValue(int value);  // a dealt value's caption, "" for the blank
    bool IsTile(const CWnd* window) const;
    CWnd* PressedTile(POINT& clickPoint);
    int CountPlacement();
    void ShowPlacementOnBar(int position);

    // Picture helpers.
    void ShowImageOnButton(CWnd& button, int slot);
    void CarryImage(CWnd& clickedTile, CWnd& blankTile);

    // Game control helpers.
    void ResetFaceOfMode();
    void DealForMode();
    void OnAcceleratorStartRestart();
    void OnAcceleratorExitStop();

    // Records helpers.
    bool TryReadRecord();
    bool TryCreateRecordsFile();
    enum class StoredRecordCheck { Unreadable, OursStands, TheirsTakenIn };
    StoredRecordCheck TakeInBetterStoredRecord(UINT openFlags);

    // The three candidate paths of the records file; m_pszRecordPath points at one of them.
    std::array<std::string, 3> m_recordPaths;
};
