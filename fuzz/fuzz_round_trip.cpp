// Fuzzes the way from the game to a menu: any name a console dump can hold,
// written as an extract line and pasted under a list of points, reads back
// as the same label with the same coordinates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/document.h"
#include "extractor/extract_file.h"
#include "fuzz/fuzz_files.h"
#include "menu/menu.h"
#include "toolkit/toolkit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A name as the scan hands it over: on one line, without blanks at its ends.
    const std::string given(reinterpret_cast<const char*>(data), size);
    if (given.find_first_of("\r\n") != std::string::npos) return 0;
    const std::string name(trimBlanks(given));
    std::string line;
    appendPointLine(line, name, "1 2 3 0");
    const std::string path = fuzzFolder() + "/menu.txt";
    const std::string source = "$() maps = m\n{ m\n$() points = First ; 0 0 0\n" + line + "Last ; 1 1 1\n}\n";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(source.data(), 1, source.size(), file);
    std::fclose(file);
    const LoadedDocument loaded = loadDocument(path);
    const Menu menu = readMenu(loaded.document);
    // Its ";" are written as commas, which the name then holds.
    std::string label = name;
    for (char& c : label)
        if (c == ';') c = ',';
    if (menu.maps.size() != 1 || menu.maps[0].points.size() != 3) __builtin_trap();
    if (menu.maps[0].points[1].label != label || menu.maps[0].points[1].coordinates != "1 2 3 0") __builtin_trap();
    if (menu.maps[0].points[2].label != "Last") __builtin_trap();
    return 0;
}
