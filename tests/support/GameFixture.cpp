// GameFixture: boots CGameDlg through BeginModal, the test standing in for the main loop.
#include "GameFixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/base/Scale.h"
#include "res/GameResources.h"
#include "res/resource.h"

namespace {

// Tile edges in pixels at factor 1, used in place of the dialog-unit conversion.
constexpr int kColumnLeft[] = {11, 56, 101, 146};
constexpr int kRowTop[] = {11, 60, 109, 158};

}  // namespace

// Positions run 1 to 16 row by row. Position 6 is column 1, row 1, which is (56, 60) at factor 1.
// At other factors the tile is converted from dialog units, 7 + 30 per column or row.
POINT GameFixture::TileOrigin(int position) {
    if (scale::Factor() == 1.0) {
        return POINT{kColumnLeft[(position - 1) % 4], kRowTop[(position - 1) / 4]};
    }
    const RECT tile = DialogUnitsToPixels(7 + 30 * ((position - 1) % 4), 7 + 30 * ((position - 1) / 4), 30, 30);
    return POINT{tile.left, tile.top};
}

SIZE GameFixture::TileSize() {
    // The rectangle starts at 0, 0, so its right and bottom are the width and height.
    const RECT tile = DialogUnitsToPixels(0, 0, 30, 30);
    return SIZE{tile.right, tile.bottom};
}

POINT GameFixture::TileCentre(int position) {
    const POINT origin = TileOrigin(position);
    return POINT{origin.x + TileSize().cx / 2, origin.y + TileSize().cy / 2};
}

// 1 to 15 and the blank in the last cell.
Layout GameFixture::SolvedLayout() {
    Layout layout = IdleFace();
    layout[15] = "";
    return layout;
}

Layout GameFixture::IdleFace() {
    Layout layout;
    for (int position = 1; position <= 16; ++position) {
        layout[static_cast<std::size_t>(position - 1)] = std::to_string(position);
    }
    return layout;
}

// The same as the idle face, except that the last caption is " 16" with a leading space.
Layout GameFixture::TemplateFace() {
    Layout layout = IdleFace();
    layout[15] = " 16";
    return layout;
}

Layout GameFixture::LayoutOf(const DealtValues& values) {
    Layout layout;
    for (std::size_t index = 0; index < layout.size(); ++index) {
        layout[index] = values[index] == kBlankValue ? "" : std::to_string(values[index]);
    }
    return layout;
}

// The game's own resources at factor 1.
GameFixture::GameFixture() : GameFixture(GameResources()) {}

GameFixture::GameFixture(const ResourceTable& resources, double scaleFactor)
    : m_session(std::make_unique<HeadlessSession>(
          SessionOptions{.resources = {&resources}, .scaleFactor = scaleFactor})) {}

// The dialog is finished and destroyed while the session's backend is still installed. The session
// goes last.
GameFixture::~GameFixture() {
    if (m_game) {
        m_game->FinishModal();
        AfxGetApp()->m_pMainWnd = nullptr;
        m_game.reset();
    }
    m_session.reset();
}

// The prompt handler is queued before `BeginModal`, because the name prompt opens during it and
// takes the next queued handler. `atPrompt` looks first, then the name is typed and OK pressed.
void GameFixture::Boot(const std::string& playerName, std::function<void(ModalWindow&)> atPrompt) {
    // A second boot is the next run of the program: the first one's window goes first.
    if (m_game) {
        m_game->FinishModal();
        m_game.reset();
    }
    m_session->WhenModal([playerName, atPrompt](ModalWindow& prompt) {
        if (atPrompt) {
            atPrompt(prompt);
        }
        prompt.Type(playerName);
        prompt.PressId(IDOK);
    });
    m_game = std::make_unique<CGameDlg>();
    AfxGetApp()->m_pMainWnd = m_game.get();
    ASSERT_TRUE(m_game->BeginModal());
    // Lets the start-up messages settle before the test acts.
    m_session->Pump();
}

void GameFixture::ClickTile(int position) {
    ClickClient(TileCentre(position));
}

void GameFixture::ClickTileAt(int position, POINT offsetInTile) {
    const POINT origin = TileOrigin(position);
    ClickClient(POINT{origin.x + offsetInTile.x, origin.y + offsetInTile.y});
}

// Only queues the answer. The check and the button press happen when the next modal window opens,
// and that window must be a message box.
void GameFixture::AnswerBox(const std::string& expectedText, const std::string& answer) {
    m_session->WhenModal([expectedText, answer](ModalWindow& box) {
        EXPECT_TRUE(box.IsMessageBox());
        EXPECT_EQ(box.Text(), expectedText);
        box.Press(answer);
    });
}

Layout GameFixture::TileCaptions() {
    Layout layout;
    for (std::size_t index = 0; index < layout.size(); ++index) {
        layout[index] = m_game->m_btnTiles[index].GetWindowText().ToUtf8();
    }
    return layout;
}

std::string GameFixture::TextOf(int controlId) {
    return m_game->GetDlgItem(controlId)->GetWindowText().ToUtf8();
}

// Scans the game's image slots for the button's bitmap. It returns -1 when there is no image, and
// -2 when the bitmap matches no slot or the slots do not exist.
int GameFixture::SlotShownBy(int controlId) {
    const auto image = reinterpret_cast<HBITMAP>(m_game->GetDlgItem(controlId)->SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
    if (image == nullptr) {
        return -1;
    }
    for (int slot = 0; m_game->m_pImages != nullptr && slot < CGameDlg::kImageSlots; ++slot) {
        if (m_game->m_pImages[slot].GetSafeHandle() == image) {
            return slot;
        }
    }
    return -2;
}

bool GameFixture::ShowsBitmap(int controlId) {
    return (m_game->GetDlgItem(controlId)->GetStyle() & BS_BITMAP) != 0;
}

// Changes only the captions, not the images, then pumps so that the change is handled.
void GameFixture::SetCaptions(const Layout& layout) {
    for (std::size_t index = 0; index < layout.size(); ++index) {
        m_game->m_btnTiles[index].SetWindowText(CString(layout[index].c_str()));
    }
    m_session->Pump();
}

void GameFixture::LayPictureGameOneSlideFromSolved() {
    Layout board = SolvedLayout();
    // The blank moves to index 14 and "15" to index 15. Each button then gets the image of its
    // caption's slot, as the game keeps them.
    std::swap(board[14], board[15]);
    SetCaptions(board);
    for (int position = 1; position <= 16; ++position) {
        const std::string& caption = board[static_cast<std::size_t>(position - 1)];
        const int slot = caption.empty() ? CGameDlg::kBlankSlot : std::stoi(caption) - 1;
        m_game->m_btnTiles[static_cast<std::size_t>(position - 1)].SendMessage(
            BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_game->m_pImages[slot].GetSafeHandle()));
    }
}

std::filesystem::path GameFixture::RecordsPath() const {
    return m_session->DataHome() / "pyatnashki" / "RecordGame.gms";
}

// Reads the whole file. A missing file yields an empty string.
std::string GameFixture::ReadBytes(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Creates the parent folders and replaces any earlier contents.
void GameFixture::WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << bytes;
}

// The bytes `CString` keeps for the UTF-8 text, ready to compare with the records file's raw
// bytes.
std::string GameFixture::Cp1251(const std::string& utf8) {
    return CString(utf8.c_str()).Bytes();
}
