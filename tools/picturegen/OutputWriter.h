// Knows where each kind of generated file goes, and writes enlarged look-copies when asked.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class OutputWriter {
public:
    OutputWriter(std::filesystem::path repositoryRoot, std::optional<std::filesystem::path> lookFolder);

    // A bitmap resource as PNG: res/bitmaps/<id>.png at density 1 (pixels per pixel at factor 1),
    // <id>@<density>x.png for the finer sets.
    void bitmap(int id, const Canvas& canvas, int density = 1) const;
    void icon(const std::string& name, const Canvas& canvas) const;
    void desktopIcon(int size, const std::vector<std::uint8_t>& rgba) const;
    // A PNG copy for a person to look at, enlarged by `zoom`; skipped without a look folder.
    void look(const std::string& name, const Canvas& canvas, int zoom) const;

private:
    std::filesystem::path bitmapFolder_;
    std::filesystem::path iconFolder_;
    std::filesystem::path desktopIconFolder_;
    std::optional<std::filesystem::path> lookFolder_;
};
