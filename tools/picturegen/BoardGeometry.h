// Where the tiles sit on the board and where each piece of a picture is cut from.
#pragma once

namespace boardGeometry {

constexpr int cellWidth = 45;
constexpr int cellHeight = 49;
constexpr int columns = 4;
constexpr int rows = 4;
constexpr int boardWidth = cellWidth * columns;
constexpr int boardHeight = cellHeight * rows;
// Pieces larger than a cell reach this far beyond the board, so pictures are drawn with it.
constexpr int margin = 8;

struct PiecePlace {
    int left;
    int top;
};

// A button shows its image centred with integer division that truncates toward zero;
// the piece is cut from exactly the rectangle that this puts over the cell.
constexpr PiecePlace piecePlace(int pieceNumber, int pieceWidth, int pieceHeight)
{
    const int column = (pieceNumber - 1) % columns;
    const int row = (pieceNumber - 1) / columns;
    return {column * cellWidth + (cellWidth - pieceWidth) / 2, row * cellHeight + (cellHeight - pieceHeight) / 2};
}

static_assert(piecePlace(1, 53, 61).left == -4 && piecePlace(1, 53, 61).top == -6);
static_assert(piecePlace(16, 52, 59).left == 132 && piecePlace(16, 52, 59).top == 142);

}
