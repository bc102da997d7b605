// cvn-catalog-generate <out folder> [--scale N]: writes the catalogue's CSV files from the documented models.
#include "tools/generator/CatalogueGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    std::string folder;
    int scale = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale" && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
        } else if (folder.empty() && arg.rfind("--", 0) != 0) {
            folder = arg;
        } else {
            folder.clear();
            break;
        }
    }
    if (folder.empty() || scale < 1) {
        std::fprintf(stderr, "usage: cvn-catalog-generate <out folder> [--scale N]\n");
        return 2;
    }
    std::string error;
    std::map<std::string, size_t> counts;
    if (!TCatalogueGenerator::Generate(folder, scale, &error, &counts)) {
        std::fprintf(stderr, "cvn-catalog-generate: %s\n", error.c_str());
        return 1;
    }
    size_t total = 0;
    for (const auto& [table, rows] : counts) {
        std::printf("%-22s %9zu rows\n", table.c_str(), rows);
        total += rows;
    }
    std::printf("%-22s %9zu rows in %s\n", "total", total, folder.c_str());
    return 0;
}
