#include "Accessible.h"

#include "Win32.h"

#include <oleacc.h>

namespace {

// The identifiers are the program's own constants: the import libraries of mingw-w64 also
// export the names IID_... and CLSID_..., as code, which the linker may take for the data.
constexpr GUID AccPropServicesClass
    = { 0xb5f8350b, 0x0548, 0x48b1, { 0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7 } };
constexpr GUID AccPropServicesInterface
    = { 0x6e26e776, 0x04f0, 0x495d, { 0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69 } };
// UI Automation's LiveSetting property and its value Polite, which oleacc.h does not name.
constexpr GUID LiveSettingProperty
    = { 0xc12bcd8e, 0x2a8e, 0x4950, { 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb } };
constexpr LONG LivePolite = 1;

// The accessibility library and COM, loaded from the system's folder when a client first asks
// or the first announcement is made: imported at load, oleacc.dll (not one of the KnownDLLs)
// would be looked for in the program's folder first, and a screen reader asks for them rarely.
// Kept to the end of the process.
class SystemLibraries
{
public:
    decltype(&CreateStdAccessibleObject) CreateStdObject = nullptr;
    decltype(&LresultFromObject) ResultFromObject = nullptr;
    decltype(&CoCreateInstance) CreateInstance = nullptr;
    decltype(&SysAllocStringLen) AllocString = nullptr;

    // Null when one of them is missing; COM is started on the window's thread, which the
    // accessible objects are handed out through.
    static const SystemLibraries *Get()
    {
        static const SystemLibraries libraries;
        return libraries.Loaded ? &libraries : nullptr;
    }

private:
    SystemLibraries()
    {
        const HMODULE oleacc = Load(L"oleacc.dll");
        const HMODULE ole32 = Load(L"ole32.dll");
        const HMODULE oleaut32 = Load(L"oleaut32.dll");
        decltype(&CoInitializeEx) initialize = nullptr;
        Loaded = Find(oleacc, "CreateStdAccessibleObject", CreateStdObject)
            && Find(oleacc, "LresultFromObject", ResultFromObject)
            && Find(ole32, "CoInitializeEx", initialize) && Find(ole32, "CoCreateInstance", CreateInstance)
            && Find(oleaut32, "SysAllocStringLen", AllocString);
        if (Loaded)
            initialize(nullptr, COINIT_APARTMENTTHREADED);
    }

    static HMODULE Load(const wchar_t *name)
    {
        return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }

    template<typename Function> static bool Find(HMODULE library, const char *name, Function &function)
    {
        // Through void (*)(), the one function type GCC lets any other be cast to.
        function = library
            ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
            : nullptr;
        return function != nullptr;
    }

    bool Loaded = false;
};

bool IsSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// A COM object is deleted by its own Release, never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The system's accessible object of a window, with its own name and description replaced
// where ours are set; everything else is the system's.
class Accessible final : public IAccessible
{
public:
    Accessible(IAccessible *system, std::shared_ptr<const TAccessibleTexts::Texts> texts)
        : System(system)
        , Texts(std::move(texts))
    { }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        // IEnumVARIANT, IOleWindow and the like: the system's object answers them.
        return System->QueryInterface(id, object);
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&References)); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&References);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        return System->GetTypeInfoCount(count);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return System->GetTypeInfo(index, locale, info);
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(
        REFIID id, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) override
    {
        return System->GetIDsOfNames(id, names, count, locale, ids);
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
        DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception, UINT *argument) override
    {
        return System->Invoke(member, id, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        return Text(Texts->Name, child, name, &IAccessible::get_accName);
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return Text(Texts->Description, child, description, &IAccessible::get_accDescription);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return System->get_accParent(parent);
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        return System->get_accChildCount(count);
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        return System->get_accChild(child, object);
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return System->get_accValue(child, value);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        return System->get_accRole(child, role);
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        return System->get_accState(child, state);
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return System->get_accHelp(child, help);
    }

    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        return System->get_accHelpTopic(file, child, topic);
    }

    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return System->get_accKeyboardShortcut(child, shortcut);
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override { return System->get_accFocus(child); }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override
    {
        return System->get_accSelection(children);
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return System->get_accDefaultAction(child, action);
    }

    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return System->accSelect(flags, child);
    }

    HRESULT STDMETHODCALLTYPE accLocation(
        LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child) override
    {
        return System->accLocation(left, top, width, height, child);
    }

    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        return System->accNavigate(direction, start, end);
    }

    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT *child) override
    {
        return System->accHitTest(left, top, child);
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return System->accDoDefaultAction(child);
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return System->put_accName(child, name);
    }

    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return System->put_accValue(child, value);
    }

private:
    ~Accessible() { System->Release(); }

    HRESULT Text(const UnicodeString &ours, VARIANT child, BSTR *text,
        HRESULT (STDMETHODCALLTYPE IAccessible::*system)(VARIANT, BSTR *))
    {
        if (ours.empty() || !IsSelf(child))
            return (System->*system)(child, text);
        if (!text)
            return E_POINTER;
        // The libraries are loaded: this object was made with them.
        *text = SystemLibraries::Get()->AllocString(Wide(ours), UINT(ours.size()));
        return *text ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible *const System;
    const std::shared_ptr<const TAccessibleTexts::Texts> Texts;
    LONG References = 1;
};

#pragma GCC diagnostic pop

} // namespace

void TAccessibleTexts::SetName(HWND window, std::u16string_view name)
{
    Current->Name = name;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

void TAccessibleTexts::SetDescription(HWND window, std::u16string_view description)
{
    Current->Description = description;
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

bool TAccessibleTexts::Message(
    HWND window, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result) const
{
    if (LONG(lParam) != OBJID_CLIENT || (Current->Name.empty() && Current->Description.empty()))
        return false;
    const SystemLibraries *libraries = SystemLibraries::Get();
    IAccessible *system = nullptr;
    if (!libraries
        || FAILED(libraries->CreateStdObject(
            window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void **>(&system))))
        return false;
    auto *ours = new (std::nothrow) Accessible(system, Current);
    if (!ours) {
        system->Release();
        return false;
    }
    result = libraries->ResultFromObject(__uuidof(IAccessible), wParam, ours);
    ours->Release();
    return true;
}

TLiveRegion::TLiveRegion(HWND parent)
{
    Window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, parent,
        nullptr, GetModuleHandleW(nullptr), nullptr);
}

TLiveRegion::~TLiveRegion()
{
    if (Services) {
        if (Window)
            Services->ClearHwndProps(Window, DWORD(OBJID_CLIENT), CHILDID_SELF, &LiveSettingProperty, 1);
        Services->Release();
    }
    if (Window)
        DestroyWindow(Window);
}

void TLiveRegion::Say(std::u16string_view text)
{
    if (!Window)
        return;
    if (!Annotated) {
        Annotated = true;
        const SystemLibraries *libraries = SystemLibraries::Get();
        // Without the annotation service (older systems) the text is still the region's name.
        if (!libraries
            || FAILED(libraries->CreateInstance(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                AccPropServicesInterface, reinterpret_cast<void **>(&Services))))
            Services = nullptr;
        if (Services) {
            VARIANT polite {};
            polite.vt = VT_I4;
            polite.lVal = LivePolite;
            Services->SetHwndProp(Window, DWORD(OBJID_CLIENT), CHILDID_SELF, LiveSettingProperty, polite);
        }
    }
    SetWindowTextW(Window, Wide(UnicodeString(text)));
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Window, OBJID_CLIENT, CHILDID_SELF);
}
