// GameFixture: the main window booted on the headless backend, and the player's hands and eyes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameDlg.h"
#include "board/Deal.h"
#include "HeadlessSession.h"
#include "res/resource.h"

// Captions of the sixteen tiles in board order, UTF-8; "" is the blank tile.
using Layout = std::array<std::string, 16>;

class GameFixture : public ::testing::Test {
public:
    // At factor 1, tiles are 45 x 49 pixels; columns start at x 11, 56, 101, 146 and rows at
    // y 11, 60, 109, 158. At other factors they follow the dialog units (7 + 30 per tile, 30 wide).
    static constexpr int kTileWidth = 45;
    static constexpr int kTileHeight = 49;
    static POINT TileOrigin(int position);
    static POINT TileCentre(int position);
    static SIZE TileSize();

    static Layout SolvedLayout();
    static Layout IdleFace();
    static Layout TemplateFace();
    // The captions of a deal: "" for the blank value.
    static Layout LayoutOf(const DealtValues& values);

protected:
    GameFixture();
    explicit GameFixture(const ResourceTable& resources, double scaleFactor = 1.0);
    ~GameFixture() override;

    // Opens the main dialog as CGameApp::InitInstance does (the dialog's own start-up: the name
    // prompt, answered with `playerName`, the record, the first deal's face), without the
    // application object and without the fitting of the factor, which the fixture sets itself;
    // a second call is the next run of the program. `atPrompt` looks at the prompt before it is answered.
    void Boot(const std::string& playerName = "Вася", std::function<void(ModalWindow&)> atPrompt = {});

    HeadlessSession& Session() { return *m_session; }
    CGameDlg& Game() { return *m_game; }

    // The player's hands.
    void ClickTile(int position);
    void ClickTileAt(int position, POINT offsetInTile);
    void ClickClient(POINT clientPoint) { m_session->ClickClient(m_game.get(), clientPoint); }
    void Click(int controlId) { m_session->Click(m_game->GetDlgItem(controlId)); }
    void PressKey(UINT virtualKey) { m_session->PressKey(virtualKey); }
    void Wait(int milliseconds) { m_session->Wait(milliseconds); }
    // Answers the next message box with the button `answer`, and checks its text on the way.
    void AnswerBox(const std::string& expectedText, const std::string& answer);

    // The player's eyes.
    Layout TileCaptions();
    std::string TextOf(int controlId);
    // The image slot whose bitmap `button` shows: 0..17, -1 for no image, -2 for a stranger.
    int SlotShownBy(int controlId);
    int SlotShownByTile(int position) { return SlotShownBy(kTileIds[static_cast<std::size_t>(position - 1)]); }
    bool ShowsBitmap(int controlId);

    // A board as a test needs it, put straight into the captions.
    void SetCaptions(const Layout& layout);
    // A picture game one slide from solved (tile 15 at 16, the blank at 15), its images laid
    // as a game keeps them.
    void LayPictureGameOneSlideFromSolved();

    // The records file in the private data folder, as raw bytes.
    std::filesystem::path RecordsPath() const;
    static std::string ReadBytes(const std::filesystem::path& path);
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
    static std::string Cp1251(const std::string& utf8);

private:
    std::unique_ptr<HeadlessSession> m_session;
    std::unique_ptr<CGameDlg> m_game;
};
