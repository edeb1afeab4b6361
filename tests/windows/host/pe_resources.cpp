/*
 * Reads the machine type, subsystem and all resources from a 64-bit PE file without loading it as
 * a module. The whole file goes into a bounds-checked byte buffer, the headers yield the section
 * table, and a recursive walk of the resource directory collects one entry per type, name and
 * language. Two kinds of address meet here: directory offsets count from the resource root, while
 * data is located by virtual address and has to be mapped through the sections. Malformed input
 * ends in a std::runtime_error, so the caller gets either a full result or an exception.
 */
#include "pe_resources.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vimlo {
namespace {

// Owns the file's contents and reads little-endian numbers from them. Each access goes through
// check, so a bad offset taken from the file throws and never reads past the end.
class Bytes {
  public:
    explicit Bytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(u(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(u(at, 4)); }
    std::vector<std::uint8_t> slice(std::size_t at, std::size_t size) const {
        check(at, size);
        return {bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                bytes_.begin() + static_cast<std::ptrdiff_t>(at + size)};
    }

  private:
    void check(std::size_t at, std::size_t size) const {
        // Written with a subtraction because at + size could wrap around. With 12 bytes, at = 10
        // and size = 4, the first test passes and 4 > 2 throws.
        if (at > bytes_.size() || size > bytes_.size() - at) {
            throw std::runtime_error("PE file truncated at offset " + std::to_string(at));
        }
    }
    std::uint64_t u(std::size_t at, std::size_t size) const {
        check(at, size);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // The lowest byte comes first: the bytes 4D 5A read as 0x5A4D.
            value |= std::uint64_t{bytes_[at + i]} << (8 * i);
        }
        return value;
    }
    std::vector<std::uint8_t> bytes_;
};

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawOffset = 0;
    std::uint32_t rawSize = 0;
};

// Keeps only a reference to the file, so the Bytes object must outlive the walker.
class ResourceWalker {
  public:
    ResourceWalker(const Bytes& file, std::vector<Section> sections, std::uint32_t rootRva)
        : file_(file), sections_(std::move(sections)), root_(offsetOf(rootRva)) {}

    std::vector<PeResource> walk() {
        std::vector<PeResource> out;
        PeResource current;
        walkDirectory(0, 0, current, out);
        return out;
    }

  private:
    static constexpr std::uint32_t subdirectoryBit = 0x80000000u;

    std::size_t offsetOf(std::uint32_t rva) const {
        for (const Section& s : sections_) {
            // The first comparison guards the subtraction against wrapping. The raw size is the
            // limit because only those bytes exist in the file. With a section at 0x2000, raw
            // offset 0x600 and raw size 0x400, address 0x2010 maps to 0x610.
            if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) {
                return s.rawOffset + (rva - s.virtualAddress);
            }
        }
        throw std::runtime_error("address outside every section: " + std::to_string(rva));
    }

    std::u16string nameAt(std::uint32_t offset) const {
        // The name is a 16-bit length followed by that many UTF-16 units, with no terminator.
        const std::size_t at = root_ + offset;
        std::u16string name;
        for (std::uint16_t i = 0, n = file_.u16(at); i < n; ++i) {
            name.push_back(static_cast<char16_t>(file_.u16(at + 2 + 2u * i)));
        }
        return name;
    }

    // Levels: 0 type, 1 name or id, 2 language.
    void walkDirectory(std::uint32_t offset, int level, PeResource& current,
                       std::vector<PeResource>& out) {
        // Also bounds the recursion: a damaged directory that points back to itself ends here.
        if (level > 2) {
            throw std::runtime_error("resource directory deeper than three levels");
        }
        const std::size_t at = root_ + offset;
        // Offset 12 holds the number of named entries and offset 14 the number with ids. They
        // follow each other in one table of 8-byte entries, so the sum covers both.
        const std::size_t count = std::size_t{file_.u16(at + 12)} + file_.u16(at + 14);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t entry = at + 16 + 8 * i;
            const std::uint32_t name = file_.u32(entry);
            const std::uint32_t target = file_.u32(entry + 4);
            const bool named = (name & subdirectoryBit) != 0;
            const std::uint32_t id = named ? 0 : name;
            const std::u16string text = named ? nameAt(name & ~subdirectoryBit) : u"";
            if (level == 0) {
                // Number and text are both written for each entry, one of them empty, so nothing
                // from the previous sibling remains in current.
                current.type = id;
                current.typeName = text;
            } else if (level == 1) {
                current.id = id;
                current.idName = text;
            } else {
                current.language = id;
            }
            // The top bit of the second field marks a subdirectory; the remaining bits are its
            // offset from the resource root.
            if (target & subdirectoryBit) {
                walkDirectory(target & ~subdirectoryBit, level + 1, current, out);
            } else if (level == 2) {
                const std::size_t dataEntry = root_ + target;
                // A copy, because current is reused for the entries that follow.
                PeResource found = current;
                // The data entry itself is found by its offset from the root, but its first field
                // is a virtual address and needs offsetOf. The second field is the size.
                found.data = file_.slice(offsetOf(file_.u32(dataEntry)), file_.u32(dataEntry + 4));
                out.push_back(std::move(found));
            } else {
                throw std::runtime_error("resource data above the language level");
            }
        }
    }

    const Bytes& file_;
    std::vector<Section> sections_;
    // Must stay declared after file_ and sections_: members are initialised in declaration order,
    // and offsetOf reads sections_ to compute this value.
    std::size_t root_;
};

} // namespace

PeFile readPeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    const Bytes file{std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};

    if (file.u16(0) != 0x5A4D) {
        throw std::runtime_error("no MZ signature");
    }
    // The 32-bit value at 0x3C is the file offset of the PE signature, which the 20-byte COFF
    // header follows.
    const std::size_t pe = file.u32(0x3C);
    if (file.u32(pe) != 0x00004550) {
        throw std::runtime_error("no PE signature");
    }
    const std::size_t coff = pe + 4;
    PeFile out;
    out.headers.machine = file.u16(coff);
    const std::uint16_t sectionCount = file.u16(coff + 2);
    const std::uint16_t optionalSize = file.u16(coff + 16);
    const std::size_t optional = coff + 20;
    // The offsets used below hold for this header layout only; the 32-bit form places its data
    // directories elsewhere.
    if (file.u16(optional) != 0x20B) {
        throw std::runtime_error("not a PE32+ (64-bit) optional header");
    }
    out.headers.subsystem = file.u16(optional + 68);
    // Data directory 2 is the resource table; the directories start at offset 112 in PE32+.
    const std::uint32_t resourceRva = file.u32(optional + 112 + 2 * 8);

    std::vector<Section> sections;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        // The section table starts right after the optional header, whose size is taken from the
        // file, and has 40 bytes per section.
        const std::size_t s = optional + optionalSize + 40 * i;
        // The values go in the order of Section's fields: virtual address, raw offset, raw size.
        // In the file the raw size comes before the raw offset, hence 20 before 16.
        sections.push_back({file.u32(s + 12), file.u32(s + 20), file.u32(s + 16)});
    }
    // A zero address means the file has no resource table; the list then stays empty and this is
    // no error.
    if (resourceRva != 0) {
        out.resources = ResourceWalker(file, std::move(sections), resourceRva).walk();
    }
    return out;
}

} // namespace vimlo
