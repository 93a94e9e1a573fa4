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
#include "dialogs/ProgressGame.h"

enum class PictureSet { Once, Elf };

// CGameDlg is one class whose members are implemented in the folder of the subsystem each
// belongs to; every group below names its file, so that this header is the map of the game.
class CGameDlg : public CDialog {
public:
    static constexpr int kImageSlots = 18;
    static constexpr int kBlankSlot = 16;
    static constexpr int kPreviewSlot = 17;

    // Values of m_nMode: the index of the checked mode radio button.
    static constexpr int kModeNumbers = 0;
    static constexpr int kModeOnce = 1;
    static constexpr int kModeElf = 2;
    // Values of m_nGameState.
    static constexpr int kGameIdle = 0;
    static constexpr int kGameRunning = 1;

    // --- app/GameDlg.cpp: the dialog itself, its controls, message map and keys ------------
    CGameDlg();
    ~CGameDlg() override;
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    // The factor changed: the window system laid the controls out again; the game's own
    // measure of a tile follows.
    void OnDpiChanged();
    void MeasureTile();

    // --- board/Layouts.cpp: the tile grid, the solved layout and the numbers' deal ---------
public:
    void ResetNumbers();
    void ShuffleNumbers();

private:
    CWnd* TileAt(int position);  // 1..16 in board order
    CString TileCaption(int position);
    static CString CaptionOfValue(int value);  // a dealt value's caption, "" for the blank
    bool IsTile(const CWnd* window) const;
    // What a screen reader says beyond a tile's caption: its place, and "пусто" for the blank.
    void DescribeTilesForScreenReaders();

    // --- board/MoveRule.cpp: a click on a tile and the move rule --------------------------
public:
    BOOL FindBlankNeighbour(POINT clickPoint, POINT* probePoint);
    void OnTileClicked();

private:
    CWnd* PressedTile(POINT& clickPoint);

    // --- board/Placement.cpp: tiles in their place, on the bar -----------------------------
public:
    void UpdatePlacement();

private:
    int CountPlacement();
    void ShowPlacementOnBar(int position);

    // --- board/WinSequence.cpp: what follows a solved board --------------------------------
public:
    void CheckForWin();

    // --- pictures/PictureModes.cpp: the display modes, each mode's face and deal -----------
    void OnModeClicked();
    void LoadPictureSet(PictureSet set);
    void ShufflePictures();

private:
    void ResetFaceOfMode();
    void DealForMode();
    void CarryImage(CWnd& clickedTile, CWnd& blankTile);

    // --- pictures/ImageTable.cpp: the table of images the tiles and the preview show -------
    void CreateImageTable();
    void FreeImageTable();
    void LoadImageIntoSlot(int slot, UINT bitmapId);
    void ShowImageOnButton(CWnd& button, int slot);
    void ShowNumbersPreview();

    // --- play/GameControl.cpp: Start and Restart, Stop and Exit, the clock --------------
public:
    void OnStartRestart();
    void OnExitStop();
    void OnTimer(UINT_PTR timerId);

private:
    static constexpr UINT_PTR kClockTimer = 1;

    // --- records/Records.cpp: the records file and the record rule -------------------------
    void LoadRecord();
    void ApplyRecordRule();
    void SaveRecord();
    // The session ends (log-out, shutdown, a signal, the display gone): the record is saved as at Exit.
    void OnEndSession(BOOL ending);
    enum class SaveOutcome { Saved, LeftOut, TheirsKept, Failed };
    // Writes the record to its file; with Failed, `error` is the errno to tell the player.
    SaveOutcome WriteRecord(int& error);
    bool TryReadRecord();
    bool TryCreateRecordsFile();
    enum class StoredRecordCheck { Unreadable, OursStands, TheirsTakenIn };
    // Reads the record stored at `path` and takes it in when it beats the one in memory.
    StoredRecordCheck TakeInBetterStoredRecord(const char* path);
    void ReportRecordNotSaved(int error);
    // The three candidate paths of the records file; m_pszRecordPath points at one of them.
    std::array<std::string, 3> m_recordPaths;

    // --- play/AutoAssembly.cpp: auto-assembly and its unlock ----------------------------
public:
    void OnUnlock();
    void OnAutoAssemble();

    // --- dialogs/NamePrompt.cpp: the player's name, at start-up and from the menu ----------
    void OnChangeName();

private:
    BOOL AskPlayerNameAtStartUp();

    // --- dialogs/AboutAndLogOff.cpp: the About box and the log-off command -----------------
public:
    void OnAboutCommand();
    void OnLogOff();

private:
    void ShowAboutBox();

public:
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

    int m_nMode = kModeNumbers;
    CString m_strPassword;
    CString m_strPlayerName;
    CString m_strRecordText;
    CString m_strTimeText;
    CString m_strMovesText;
    CString m_strRecordHolder;
    int m_nGameState = kGameIdle;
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
};
