// File placement under the repository root: res/bitmaps, res/icons and res/icons/hicolor.
#include "OutputWriter.h"

#include "ImageFiles.h"

OutputWriter::OutputWriter(std::filesystem::path repositoryRoot, std::optional<std::filesystem::path> lookFolder)
    : bitmapFolder_(repositoryRoot / "res" / "bitmaps"),
      iconFolder_(repositoryRoot / "res" / "icons"),
      desktopIconFolder_(repositoryRoot / "res" / "icons" / "hicolor"),
      lookFolder_(std::move(lookFolder))
{
    // Creating the hicolor folder also creates res and res/icons above it, so icon() can write
    // into iconFolder_ without a call of its own.
    std::filesystem::create_directories(bitmapFolder_);
    std::filesystem::create_directories(desktopIconFolder_);
    if (lookFolder_)
        std::filesystem::create_directories(*lookFolder_);
}

void OutputWriter::bitmap(int id, const Canvas& canvas, int density) const
{
    const std::string suffix = density == 1 ? "" : "@" + std::to_string(density) + "x";
    writePng(bitmapFolder_ / (std::to_string(id) + suffix + ".png"), canvas);
}

void OutputWriter::icon(const std::string& name, const Canvas& canvas) const
{
    writeBmp(iconFolder_ / (name + ".bmp"), canvas);
}

void OutputWriter::desktopIcon(int size, const std::vector<std::uint8_t>& rgba) const
{
    writePng(desktopIconFolder_ / (std::to_string(size) + ".png"), size, size, rgba);
}

void OutputWriter::look(const std::string& name, const Canvas& canvas, int zoom) const
{
    // Without a look folder nothing is written, and a zoom of 1 or less writes the canvas at its
    // own size.
    if (lookFolder_)
        writePng(*lookFolder_ / (name + ".png"), zoom > 1 ? canvas.scaledNearest(zoom) : canvas);
}
