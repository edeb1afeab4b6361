#pragma once

#include <windows.h>

#include <array>
#include <string_view>

namespace vimlo::stand_in {

// An interface id from its registry form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
consteval GUID interfaceId(std::string_view text) {
    // Reads `count` digits starting at `from`, the most significant first: "46" gives 4, then 4 *
    // 16 + 6 = 70. Setting bit 0x20 folds upper case into lower, so 'C' and 'c' both give 12.
    // Characters are not checked, so each offset read must hold a hex digit.
    auto hex = [&](std::size_t from, std::size_t count) {
        unsigned long long value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            const char c = text[i];
            value = value * 16 +
                    static_cast<unsigned long long>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return value;
    };
    GUID id{};
    // The offsets step over the hyphens at 8, 13, 18 and 23 without looking at them, so the text
    // has to keep the 8-4-4-4-12 layout exactly.
    id.Data1 = static_cast<unsigned long>(hex(0, 8));
    id.Data2 = static_cast<unsigned short>(hex(9, 4));
    id.Data3 = static_cast<unsigned short>(hex(14, 4));
    // Data4 is an array of bytes kept in text order, unlike the three integers before it, so it is
    // filled two digits at a time.
    id.Data4[0] = static_cast<unsigned char>(hex(19, 2));
    id.Data4[1] = static_cast<unsigned char>(hex(21, 2));
    for (std::size_t i = 0; i < 6; ++i) {
        // The last group starts at offset 24: i = 0 reads 24 and 25 into Data4[2], i = 5 reads 34
        // and 35 into Data4[7].
        id.Data4[2 + i] = static_cast<unsigned char>(hex(24 + 2 * i, 2));
    }
    return id;
}

// One row of a table. The names here are string literals, so they live as long as the module and
// nobody frees them.
struct KnownInterface {
    GUID id;
    const char* name;
};

// A versioned interface family: each version derives from the one before it.
template <std::size_t Count> using InterfaceChain = std::array<KnownInterface, Count>;

// The id of IUnknown, the root of every COM interface, which is why it stands outside the chains.
// Its text parses to Data4[0] = 0xc0 and Data4[7] = 0x46, with zero in all other bytes.
inline constexpr GUID unknownId = interfaceId("00000000-0000-0000-c000-000000000046");

// The count is part of the type. An eleventh row does not compile until the 10 is raised, while a
// count larger than the rows would leave entries with a zero id and a null name.
inline constexpr InterfaceChain<10> environmentChain{{
    {interfaceId("b96d755e-0319-4e92-a296-23436f46a1fc"), "ICoreWebView2Environment"},
    {interfaceId("41f3632b-5ef4-404f-ad82-2d606c5a9a21"), "ICoreWebView2Environment2"},
    {interfaceId("80a22ae3-be7c-4ce2-afe1-5a50056cdeeb"), "ICoreWebView2Environment3"},
    {interfaceId("20944379-6dcf-41d6-a0a0-abc0fc50de0d"), "ICoreWebView2Environment4"},
    {interfaceId("319e423d-e0d7-4b8d-9254-ae9475de9b17"), "ICoreWebView2Environment5"},
    {interfaceId("e59ee362-acbd-4857-9a8e-d3644d9459a9"), "ICoreWebView2Environment6"},
    {interfaceId("43c22296-3bbd-43a4-9c00-5c0df6dd29a2"), "ICoreWebView2Environment7"},
    {interfaceId("d6eb91dd-c3d2-45e5-bd29-6dc2bc4de9cf"), "ICoreWebView2Environment8"},
    {interfaceId("f06f41bf-4b5a-49d8-b9f6-fa16cd29f274"), "ICoreWebView2Environment9"},
    {interfaceId("ee0eb9df-6f12-46ce-b53f-3f47b9c928e0"), "ICoreWebView2Environment10"},
}};

// A family with a single version is still a chain, so a second version needs only another row and
// a count of 2.
inline constexpr InterfaceChain<1> controllerOptionsChain{{
    {interfaceId("12aae616-8ccb-44ec-bcb3-eb1831881635"), "ICoreWebView2ControllerOptions"},
}};

inline constexpr InterfaceChain<2> controllerChain{{
    {interfaceId("4d00c0d1-9434-4eb6-8078-8697a560334f"), "ICoreWebView2Controller"},
    {interfaceId("c979903e-d4ca-4228-92eb-47ee3fa96eab"), "ICoreWebView2Controller2"},
}};

// The base interface has no number in its name and counts as version 1, so ICoreWebView2_2 is at
// index 1 and ICoreWebView2_12 at index 11.
inline constexpr InterfaceChain<22> webviewChain{{
    {interfaceId("76eceacb-0462-4d94-ac83-423a6793775e"), "ICoreWebView2"},
    {interfaceId("9e8f0cf8-e670-4b5e-b2bc-73e061e3184c"), "ICoreWebView2_2"},
    {interfaceId("a0d6df20-3b92-416d-aa0c-437a9c727857"), "ICoreWebView2_3"},
    {interfaceId("20d02d59-6df2-42dc-bd06-f98a694b1302"), "ICoreWebView2_4"},
    {interfaceId("bedb11b8-d63c-11eb-b8bc-0242ac130003"), "ICoreWebView2_5"},
    {interfaceId("499aadac-d92c-4589-8a75-111bfc167795"), "ICoreWebView2_6"},
    {interfaceId("79c24d83-09a3-45ae-9418-487f32a58740"), "ICoreWebView2_7"},
    {interfaceId("e9632730-6e1e-43ab-b7b8-7b2c9e62e094"), "ICoreWebView2_8"},
    {interfaceId("4d7b2eab-9fdc-468d-b998-a9260b5ed651"), "ICoreWebView2_9"},
    {interfaceId("b1690564-6f5a-4983-8e48-31d1143fecdb"), "ICoreWebView2_10"},
    {interfaceId("0be78e56-c193-4051-b943-23b460c08bdb"), "ICoreWebView2_11"},
    {interfaceId("35d69927-bcfa-4566-9349-6b3e0d154cac"), "ICoreWebView2_12"},
    {interfaceId("f75f09a8-667e-4983-88d6-c8773f315e84"), "ICoreWebView2_13"},
    {interfaceId("6daa4f10-4a90-4753-8898-77c5df534165"), "ICoreWebView2_14"},
    {interfaceId("517b2d1d-7dae-4a66-a4f4-10352ffb9518"), "ICoreWebView2_15"},
    {interfaceId("0eb34dc9-9f91-41e1-8639-95cd5943906b"), "ICoreWebView2_16"},
    {interfaceId("702e75d4-fd44-434d-9d70-1a68a6b1192a"), "ICoreWebView2_17"},
    {interfaceId("7a626017-28be-49b2-b865-3ba2b3522d90"), "ICoreWebView2_18"},
    {interfaceId("6921f954-79b0-437f-a997-c85811897c68"), "ICoreWebView2_19"},
    {interfaceId("b4bc1926-7305-11ee-b962-0242ac120002"), "ICoreWebView2_20"},
    {interfaceId("c4980dea-587b-43b9-8143-3ef3bf552d95"), "ICoreWebView2_21"},
    {interfaceId("db75dfc7-a857-4632-a398-6969dde26c0a"), "ICoreWebView2_22"},
}};

// A new version belongs at the end; put anywhere else, it would shift the index of each version
// after it.
inline constexpr InterfaceChain<9> settingsChain{{
    {interfaceId("e562e4f0-d7fa-43ac-8d71-c05150499f00"), "ICoreWebView2Settings"},
    {interfaceId("ee9a0f68-f46c-4e32-ac23-ef8cac224d2a"), "ICoreWebView2Settings2"},
    {interfaceId("fdb5ab74-af33-4854-84f0-0a631deb5eba"), "ICoreWebView2Settings3"},
    {interfaceId("cb56846c-4168-4d53-b04f-03b6d6796ff2"), "ICoreWebView2Settings4"},
    {interfaceId("183e7052-1d03-43a0-ab99-98e043b66b39"), "ICoreWebView2Settings5"},
    {interfaceId("11cb3acd-9bc8-43b8-83bf-f40753714f87"), "ICoreWebView2Settings6"},
    {interfaceId("488dc902-35ef-42d2-bc7d-94b65c4bc49c"), "ICoreWebView2Settings7"},
    {interfaceId("9e6b0e8f-86ad-4e81-8147-a9b5edb68650"), "ICoreWebView2Settings8"},
    {interfaceId("0528a73b-e92d-49f4-927a-e547dddaa37d"), "ICoreWebView2Settings9"},
}};

inline constexpr InterfaceChain<1> profileChain{{
    {interfaceId("79110ad3-cd5d-4373-8bc3-c60658f17a5f"), "ICoreWebView2Profile"},
}};

inline constexpr InterfaceChain<1> resourceRequestedArgsChain{{
    {interfaceId("453e667f-12c7-49d4-be6d-ddbe7956f57a"),
     "ICoreWebView2WebResourceRequestedEventArgs"},
}};

inline constexpr InterfaceChain<1> resourceRequestChain{{
    {interfaceId("97055cd4-512c-4264-8b5f-e3f446cea6a5"), "ICoreWebView2WebResourceRequest"},
}};

// The name repeats RequestHeaders::interfaceName in http_headers.h.
inline constexpr InterfaceChain<1> requestHeadersChain{{
    {interfaceId("e86cac0e-5523-465c-b536-8fb9fc8c8c60"), "ICoreWebView2HttpRequestHeaders"},
}};

// The name repeats HeadersIterator::interfaceName in http_headers.h.
inline constexpr InterfaceChain<1> headersIteratorChain{{
    {interfaceId("0702fc30-f43b-47bb-ab52-a42cb552ad9f"),
     "ICoreWebView2HttpHeadersCollectionIterator"},
}};

inline constexpr InterfaceChain<1> resourceResponseChain{{
    {interfaceId("aafcc94f-fa27-48fd-97df-830ef75aaec9"), "ICoreWebView2WebResourceResponse"},
}};

// The name repeats ResponseHeaders::interfaceName in http_headers.h; its id differs from that of
// the request's headers, as the two interfaces have different slots.
inline constexpr InterfaceChain<1> responseHeadersChain{{
    {interfaceId("03c5ff5a-9b45-4a88-881c-89a9f328619c"), "ICoreWebView2HttpResponseHeaders"},
}};

inline constexpr InterfaceChain<1> deferralChain{{
    {interfaceId("c10e7f7b-b585-46f0-a623-8befbf3e4ee0"), "ICoreWebView2Deferral"},
}};

inline constexpr InterfaceChain<1> messageArgsChain{{
    {interfaceId("0f99a40c-e962-4207-9e92-e3d542eff849"),
     "ICoreWebView2WebMessageReceivedEventArgs"},
}};

inline constexpr InterfaceChain<1> newWindowArgsChain{{
    {interfaceId("34acb11c-fc37-4418-9132-f9c21d1eafb9"),
     "ICoreWebView2NewWindowRequestedEventArgs"},
}};

inline constexpr InterfaceChain<1> navigationStartingArgsChain{{
    {interfaceId("5b495469-e119-438a-9b18-7604f25f2e49"),
     "ICoreWebView2NavigationStartingEventArgs"},
}};

// The one family of event arguments here with two versions; the second keeps the slots of the
// first and adds its own after them.
inline constexpr InterfaceChain<2> navigationCompletedArgsChain{{
    {interfaceId("30d68b7d-20d9-4752-a9ca-ec8448fbb5c1"),
     "ICoreWebView2NavigationCompletedEventArgs"},
    {interfaceId("fdf8b738-ee1e-4db2-a329-8d7d7b74d792"),
     "ICoreWebView2NavigationCompletedEventArgs2"},
}};

inline constexpr InterfaceChain<1> contentLoadingArgsChain{{
    {interfaceId("0c8a1275-9b6b-4901-87ad-70df25bafa6e"), "ICoreWebView2ContentLoadingEventArgs"},
}};

inline constexpr InterfaceChain<1> processFailedArgsChain{{
    {interfaceId("8155a9a4-1474-4a86-8cae-151b0fa6b8ca"), "ICoreWebView2ProcessFailedEventArgs"},
}};

inline constexpr InterfaceChain<1> acceleratorKeyArgsChain{{
    {interfaceId("9f760f8a-fb79-42be-9990-7b56900fa9c7"),
     "ICoreWebView2AcceleratorKeyPressedEventArgs"},
}};

// Events without arguments of their own get a plain object.
inline constexpr InterfaceChain<0> plainArgsChain{};

} // namespace vimlo::stand_in
