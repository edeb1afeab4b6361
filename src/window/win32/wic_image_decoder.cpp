/*
 * Decodes PNG or ICO bytes held in memory into RGBA pixels through a chain of WIC objects: a
 * stream over the bytes, a decoder, one chosen frame, a format converter and finally the image's
 * own buffer. Each step runs only if the one before it succeeded, and a failure becomes a readable
 * message, often with its HRESULT. The size limit is checked on the chosen frame before the pixel
 * buffer is allocated. Nothing is kept between calls.
 */
#include "window/win32/wic_image_decoder.h"

#include <wincodec.h>
#include <windows.h>

#include <cstdio>

#include "platform/win32/com_ptr.h"

namespace vimlo {
namespace {

// COM for the length of one decode where the thread has none yet. A thread that chose the
// multithreaded apartment keeps it; WIC works there too.
class ComForCall {
  public:
    // On a thread already in the multithreaded apartment this fails with RPC_E_CHANGED_MODE and
    // changes nothing.
    ComForCall() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComForCall() {
        // Every successful CoInitializeEx needs its own CoUninitialize, including S_FALSE, which
        // means COM was already initialised on this thread. A failed one must not be balanced, or
        // it would undo somebody else's initialisation.
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    // A copy would call CoUninitialize a second time for one initialisation.
    ComForCall(const ComForCall&) = delete;
    ComForCall& operator=(const ComForCall&) = delete;

  private:
    HRESULT result_;
};

Result<RgbaImage> failure(const std::string& what, HRESULT result) {
    // "0x", eight hex digits and the terminator take 11 characters. E_FAIL, for example, reads
    // 0x80004005.
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
    return Failure{"not a valid image: " + what + " (" + code + ")"};
}

// The frame to show: the first, or of an icon's images the one with the most pixels and of
// equal ones the last, as gdk-pixbuf picks on Linux.
HRESULT chooseFrame(IWICBitmapDecoder& decoder, ImageFormat format,
                    ComPtr<IWICBitmapFrameDecode>& chosen) {
    UINT count = 0;
    HRESULT result = decoder.GetFrameCount(&count);
    if (FAILED(result)) {
        return result;
    }
    if (count == 0) {
        return WINCODEC_ERR_FRAMEMISSING;
    }
    // Frames after the first are looked at only for icons.
    const UINT candidates = format == ImageFormat::Ico ? count : 1;
    std::uint64_t chosenPixels = 0;
    for (UINT index = 0; index < candidates; ++index) {
        ComPtr<IWICBitmapFrameDecode> frame;
        UINT width = 0;
        UINT height = 0;
        result = decoder.GetFrame(index, frame.put());
        if (SUCCEEDED(result)) {
            result = frame->GetSize(&width, &height);
        }
        // One unreadable candidate fails the whole choice, even when an earlier frame was fine.
        if (FAILED(result)) {
            return result;
        }
        // Widened before multiplying, because two 32-bit sides can overflow a UINT.
        const std::uint64_t pixels = std::uint64_t{width} * height;
        // >= lets a later frame win a tie: for 16x16, 32x32 and 32x32 the counts are 256, 1024 and
        // 1024, and index 2 is chosen.
        if (!chosen || pixels >= chosenPixels) {
            chosen = frame;
            chosenPixels = pixels;
        }
    }
    return S_OK;
}

} // namespace

Result<RgbaImage> WicImageDecoder::decode(std::string_view bytes, ImageFormat format) const {
    const char* const kind = format == ImageFormat::Png ? "the PNG file" : "the icon file";
    // The stream takes its length as a DWORD, so a larger size would be cut short by the cast
    // below.
    if (bytes.size() > MAXDWORD) {
        return Failure{std::string(kind) + " is too large"};
    }
    // Declared before the COM pointers so that it is destroyed after them: they must be released
    // while COM is still initialised.
    const ComForCall com;
    ComPtr<IWICImagingFactory> factory;
    HRESULT result =
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put()));
    if (FAILED(result)) {
        return Failure{"the system's image decoder is not available"};
    }
    // The stream refers to the caller's bytes without copying them, so they have to stay valid
    // until decoding ends; here both last for the whole call.
    ComPtr<IWICStream> stream;
    result = factory->CreateStream(stream.put());
    if (SUCCEEDED(result)) {
        // WIC only reads the buffer; the parameter is not const for historical reasons.
        result =
            stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                         static_cast<DWORD>(bytes.size()));
    }
    if (FAILED(result)) {
        return failure("cannot read " + std::string(kind), result);
    }
    ComPtr<IWICBitmapDecoder> decoder;
    // The container is fixed by the caller's format rather than detected, so bytes of another type
    // fail in Initialize.
    result = factory->CreateDecoder(format == ImageFormat::Png ? GUID_ContainerFormatPng
                                                               : GUID_ContainerFormatIco,
                                    nullptr, decoder.put());
    if (FAILED(result)) {
        return Failure{"the system's image decoder is not available"};
    }
    result = decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand);
    ComPtr<IWICBitmapFrameDecode> frame;
    if (SUCCEEDED(result)) {
        result = chooseFrame(*decoder.get(), format, frame);
    }
    if (FAILED(result)) {
        return failure(std::string(kind) + " is broken", result);
    }
    UINT width = 0;
    UINT height = 0;
    result = frame->GetSize(&width, &height);
    if (FAILED(result) || width == 0 || height == 0) {
        return failure(std::string(kind) + " has no pixels", result);
    }
    // The headers were checked before, but the frame's size is what gets allocated.
    if (std::uint64_t{width} * height > maxDecodedPixels) {
        return Failure{"the image has more than " + std::to_string(maxDecodedPixels) + " pixels"};
    }
    // Frames come in many pixel formats, such as palette or BGRA; the converter presents them all
    // as four bytes per pixel in R, G, B, A order.
    ComPtr<IWICFormatConverter> converter;
    result = factory->CreateFormatConverter(converter.put());
    if (SUCCEEDED(result)) {
        result = converter->Initialize(frame.get(), GUID_WICPixelFormat32bppRGBA,
                                       WICBitmapDitherTypeNone, nullptr, 0.0,
                                       WICBitmapPaletteTypeCustom);
    }
    if (FAILED(result)) {
        return failure("cannot convert the pixels of " + std::string(kind), result);
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    // Rows are packed without padding: a 100x50 image has a stride of 400 bytes and a buffer of
    // 20000.
    image.pixels.resize(std::size_t{width} * height * 4);
    // The null rectangle means the whole frame. WIC converts on demand, so damage in the pixel
    // data may first show up here.
    result = converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(image.pixels.size()),
                                   image.pixels.data());
    if (FAILED(result)) {
        return failure(std::string(kind) + " is broken", result);
    }
    return image;
}

} // namespace vimlo
