// Cutting a picture into tile pieces exactly where the tiles will show them, and judging the result.
#include "PictureSet.h"

#include "BoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

using namespace boardGeometry;

PictureSet::PictureSet(std::string name, const Scene& scene, std::array<BitmapEntry, 16> pieces, BitmapEntry preview)
    : name_(std::move(name)), scene_(scene), pieces_(pieces), preview_(preview)
{
}

// The piece is placed as at factor 1 and every measure taken `density` times: the game lays a
// finer piece out in the same way, so the pieces of every set join where the tiles meet.
Canvas PictureSet::visiblePart(const Canvas& piece, int density)
{
    const int offsetX = (cellWidth - piece.width() / density) / 2 * density;
    const int offsetY = (cellHeight - piece.height() / density) / 2 * density;
    return piece.cropped(-offsetX, -offsetY, cellWidth * density, cellHeight * density);
}

void PictureSet::generate(const OutputWriter& output, int density) const
{
    const int d = density;
    // The whole drawing at the set's density: each set is drawn from the scene, none enlarged.
    const Canvas picture =
        render(scene_, {-margin, -margin, boardWidth + 2.0 * margin, boardHeight + 2.0 * margin},
               (boardWidth + 2 * margin) * d, (boardHeight + 2 * margin) * d);

    // The board as the player sees it, built only from the cut pieces, to look for seams.
    Canvas board(boardWidth * d, boardHeight * d);
    Canvas spacedBoard(boardWidth + 3 * (columns + 1), boardHeight + 3 * (rows + 1), rgb(40, 40, 40));
    std::vector<Canvas> visibleParts;
    for (int number = 1; number <= 16; ++number) {
        const BitmapEntry& entry = pieces_[number - 1];
        const PiecePlace place = piecePlace(number, entry.width, entry.height);
        const Canvas piece =
            picture.cropped((place.left + margin) * d, (place.top + margin) * d, entry.width * d, entry.height * d);
        output.bitmap(entry.id, piece, d);
        visibleParts.push_back(visiblePart(piece, d));
        const int column = (number - 1) % columns;
        const int row = (number - 1) / columns;
        board.paste(visibleParts[number - 1], column * cellWidth * d, row * cellHeight * d);
        if (d == 1)
            spacedBoard.paste(visibleParts[number - 1], 3 + column * (cellWidth + 3), 3 + row * (cellHeight + 3));
    }

    // The tiles must show the picture without a seam: exactly the board area of the drawing.
    const Canvas boardArea = picture.cropped(margin * d, margin * d, boardWidth * d, boardHeight * d);
    if (board.rgbBytes() != boardArea.rgbBytes())
        throw std::runtime_error(name_ + ": the pieces do not join into the picture");

    const Canvas whole =
        render(scene_, {0, 0, boardWidth, boardHeight}, preview_.width * d, preview_.height * d);
    output.bitmap(preview_.id, whole, d);

    const std::string suffix = d == 1 ? "" : "@" + std::to_string(d) + "x";
    output.look(name_ + "-board" + suffix, board, d == 1 ? 3 : 1);
    if (d == 1) {
        output.look(name_ + "-pieces", spacedBoard, 3);
        output.look(name_ + "-preview", whole, 2);
        // The limits of the variety check are a player's eye at factor 1.
        checkVariety(visibleParts);
    }
}

namespace {

double luminance(const Colour& colour)
{
    return 0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue;
}

double meanDifference(const Canvas& first, const Canvas& second)
{
    double sum = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const Colour& a = first.at(x, y);
            const Colour& b = second.at(x, y);
            sum += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
        }
    return sum / (3.0 * first.width() * first.height()) * 255;
}

// Share of 9 × 7 blocks whose brightness hardly changes: a measure of dull, flat areas.
double flatShare(const Canvas& part)
{
    int flat = 0;
    int blocks = 0;
    for (int top = 0; top + 7 <= part.height(); top += 7)
        for (int left = 0; left + 9 <= part.width(); left += 9) {
            double sum = 0;
            double sumOfSquares = 0;
            for (int y = top; y < top + 7; ++y)
                for (int x = left; x < left + 9; ++x) {
                    const double value = luminance(part.at(x, y)) * 255;
                    sum += value;
                    sumOfSquares += value * value;
                }
            const double mean = sum / 63;
            const double deviation = std::sqrt(std::max(0.0, sumOfSquares / 63 - mean * mean));
            flat += deviation < 1.5 ? 1 : 0;
            ++blocks;
        }
    return static_cast<double>(flat) / blocks;
}

}

void PictureSet::checkVariety(const std::vector<Canvas>& visibleParts) const
{
    // Limits chosen so that a player can tell every piece apart at a glance.
    constexpr double leastDifference = 18;
    constexpr double mostFlatShare = 0.34;

    double smallestDifference = 1e9;
    int closestFirst = 0;
    int closestSecond = 0;
    for (int first = 0; first < 16; ++first)
        for (int second = first + 1; second < 16; ++second) {
            const double difference = meanDifference(visibleParts[first], visibleParts[second]);
            if (difference < smallestDifference) {
                smallestDifference = difference;
                closestFirst = first + 1;
                closestSecond = second + 1;
            }
        }
    double flattest = 0;
    int flattestPiece = 0;
    for (int index = 0; index < 16; ++index) {
        const double share = flatShare(visibleParts[index]);
        if (share > flattest) {
            flattest = share;
            flattestPiece = index + 1;
        }
    }
    std::printf("%s: closest pieces %d and %d differ by %.1f of 255; flattest piece %d is %.0f%% flat\n",
                name_.c_str(), closestFirst, closestSecond, smallestDifference, flattestPiece, flattest * 100);
    if (smallestDifference < leastDifference)
        throw std::runtime_error(name_ + ": two pieces look too much alike");
    if (flattest > mostFlatShare)
        throw std::runtime_error(name_ + ": a piece has too much flat area");
}
