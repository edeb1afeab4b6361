/*
 * Looks up an entry by a linear scan and decompresses it on the spot. The first entry with the key
 * decides: if its stream is bad, the scan does not go on to a later one.
 */
#include "content/content_store.h"

#include <brotli/decode.h>

#include <memory>

namespace vimlo {
namespace {

std::optional<std::string> decode(std::span<const std::uint8_t> stream) {
    // The deleter frees the decoder on every return path below.
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) {
        return std::nullopt;
    }
    std::string out;
    std::size_t availableIn = stream.size();
    const std::uint8_t* nextIn = stream.data();
    std::uint8_t buffer[16384];
    for (;;) {
        // The output window starts afresh each round, while availableIn and nextIn carry the
        // decoder's place in the input from call to call.
        std::size_t availableOut = sizeof buffer;
        std::uint8_t* nextOut = buffer;
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - availableOut);
        if (result == BROTLI_DECODER_RESULT_SUCCESS) {
            // Trailing bytes after the stream's end make it no valid single stream.
            return availableIn == 0 ? std::optional<std::string>(std::move(out)) : std::nullopt;
        }
        // The whole input was given at the start, so a call for more input means a truncated
        // stream and fails like a decoding error.
        if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            return std::nullopt;
        }
    }
}

} // namespace

std::optional<std::string> ContentStore::lookup(std::string_view key) const {
    for (const ContentEntry& entry : entries_) {
        if (entry.key == key) {
            return decode(entry.brotli);
        }
    }
    return std::nullopt;
}

} // namespace vimlo
