// PNG decoding and encoding through the Windows Imaging Component (COM, in the calling thread).
#include "platform/base/WicCodec.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // libstdc++ defines it already
#define NOMINMAX
#endif
#include <windows.h>
#include <wincodec.h>

#include <fstream>
#include <iterator>

namespace {

// A COM pointer released when it goes out of scope.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (m_pointer != nullptr) {
            m_pointer->Release();
        }
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    // The destructor releases whatever pointer the object holds. Copying is deleted, so each
    // interface is released exactly once.
    Interface* operator->() const { return m_pointer; }
    Interface* Get() const { return m_pointer; }
    // Gives a creating call the address of the held pointer to fill. The current pointer is not
    // released first.
    Interface** Out() { return &m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

// COM is started once per thread for WIC; a thread that already runs COM in another model keeps it.
bool StartCom() {
    // Being thread_local and const, CoInitializeEx runs on the first call in each thread and its
    // result is reused. RPC_E_CHANGED_MODE means COM already runs in another model on this thread
    // and is still usable, so it counts as started.
    thread_local const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    return SUCCEEDED(started) || started == RPC_E_CHANGED_MODE;
}

bool MakeFactory(ComPointer<IWICImagingFactory>& factory) {
    return StartCom() && SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                    IID_PPV_ARGS(factory.Out())));
}

// Pixels of the decoder's first frame, converted to straight (not premultiplied) BGRA.
bool ReadFrame(IWICImagingFactory* factory, IWICBitmapDecoder* decoder, wic::Pixels& pixels) {
    ComPointer<IWICBitmapFrameDecode> frame;
    ComPointer<IWICFormatConverter> converter;
    UINT width = 0;
    UINT height = 0;
    // The || chain stops at the first failure, so later steps never touch a null frame or
    // converter. A size of 0, or more than 32768 on either side, is refused. The converter gives
    // straight 32-bit BGRA with no dithering and no palette.
    if (FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetSize(&width, &height)) || width == 0 ||
        height == 0 || width > 32768 || height > 32768 || FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return false;
    }
    // The buffer holds width * height words, counted in size_t. Rows are width * 4 bytes apart
    // with no padding.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
    // Little-endian BGRA bytes are exactly 0xAARRGGBB words.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(argb.size() * 4),
                                     reinterpret_cast<BYTE*>(argb.data())))) {
        return false;
    }
    // The output is assigned only after every step succeeds, so on failure the caller's Pixels
    // keep their old contents.
    pixels = wic::Pixels{static_cast<int>(width), static_cast<int>(height), std::move(argb)};
    return true;
}

}  // namespace

namespace wic {

bool DecodePng(std::span<const unsigned char> fileBytes, Pixels& pixels) {
    // Only a PNG: WIC would also take a BMP or a JPEG, which the game never meant to read here.
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature is checked before any COM work starts. Inputs over 0xFFFFFFFF bytes are
    // refused because InitializeFromMemory takes a DWORD length.
    if (fileBytes.size() < sizeof(kSignature) || !std::equal(std::begin(kSignature), std::end(kSignature), fileBytes.begin()) ||
        fileBytes.size() > 0xFFFFFFFFu) {
        return false;
    }
    ComPointer<IWICImagingFactory> factory;
    ComPointer<IWICStream> stream;
    ComPointer<IWICBitmapDecoder> decoder;
    // The stream reads the caller's bytes in place, and decoding ends within this call. The
    // decoder is the PNG decoder named outright, not one chosen from the content.
    return MakeFactory(factory) && SUCCEEDED(factory->CreateStream(stream.Out())) &&
           SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(fileBytes.data()),
                                                  static_cast<DWORD>(fileBytes.size()))) &&
           SUCCEEDED(CoCreateInstance(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(decoder.Out()))) &&
           SUCCEEDED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand)) &&
           ReadFrame(factory.Get(), decoder.Get(), pixels);
}

bool DecodePngFile(const std::filesystem::path& path, Pixels& pixels) {
    std::error_code error;
    // The error_code overload does not throw, so a missing or unreadable path simply gives false.
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    // The whole file is read. A short read leaves fewer bytes, which then fail the signature check
    // or the decode.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodePng(bytes, pixels);
}

bool EncodePngFile(const std::filesystem::path& path, const Pixels& pixels, bool opaque) {
    ComPointer<IWICImagingFactory> factory;
    ComPointer<IWICStream> stream;
    ComPointer<IWICBitmapEncoder> encoder;
    ComPointer<IWICBitmapFrameDecode> unused;
    ComPointer<IWICBitmapFrameEncode> frame;
    ComPointer<IWICBitmap> source;
    // GENERIC_WRITE creates the file or overwrites an existing one. Each step runs only if the
    // ones before it succeeded.
    if (!MakeFactory(factory) || FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.Out(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
        FAILED(frame->SetSize(static_cast<UINT>(pixels.width), static_cast<UINT>(pixels.height)))) {
        return false;
    }
    // With `opaque`, 24-bit BGR drops the alpha channel. SetPixelFormat may replace the requested
    // format with one the encoder supports, which is why the source is given as BGRA and the
    // encoder converts it.
    WICPixelFormatGUID format = opaque ? GUID_WICPixelFormat24bppBGR : GUID_WICPixelFormat32bppBGRA;
    if (FAILED(frame->SetPixelFormat(&format))) {
        return false;
    }
    // The encoder converts from our BGRA words to whatever format it settled on.
    const UINT stride = static_cast<UINT>(pixels.width) * 4;
    // The source bitmap wraps the caller's words; the API wants a non-const buffer, hence the
    // const_cast. The buffer size is argb.size() * 4, so argb must hold width * height entries.
    if (FAILED(factory->CreateBitmapFromMemory(static_cast<UINT>(pixels.width), static_cast<UINT>(pixels.height),
                                               GUID_WICPixelFormat32bppBGRA, stride,
                                               static_cast<UINT>(pixels.argb.size() * 4),
                                               reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels.argb.data())),
                                               source.Out())) ||
        FAILED(frame->WriteSource(source.Get(), nullptr)) || FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
        return false;
    }
    return true;
}

}  // namespace wic
