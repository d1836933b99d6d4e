#include "editor/text_view_accessible.h"

#include <atomic>

namespace kelp {
namespace {

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The object a reader holds. It reads the control through the messages any
// edit control answers, so it needs nothing of the window's insides, and once
// cut off it answers every call with RPC_E_DISCONNECTED, as a proxy of a
// vanished object does.
class AccessibleTextView final : public IAccessible, public IOleWindow {
 public:
  AccessibleTextView(HWND hwnd, const std::wstring& name) : hwnd_(hwnd), name_(&name) {
    // Without it the place, parent and hit tests are missing, but name, role, value and state still answer.
    ::CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), standard_.put_void());
  }

  void Disconnect() {
    hwnd_ = nullptr;
    name_ = nullptr;
    standard_.reset();
    // Stubs held for readers in other processes go too, so they do not keep this alive.
    ::CoDisconnectObject(static_cast<IAccessible*>(this), 0);
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IOleWindow)) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: readers call the interface directly; no type library is offered for late binding.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IOleWindow, so that WindowFromAccessibleObject finds the control and not its parent.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = hwnd_;
    return hwnd_ ? S_OK : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IAccessible: what makes it a named text field.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Answer(child, name, [&] { return Text(name_->c_str(), name); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Answer(child, value, [&] { return Value(value); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return Answer(child, role, [&] {
      role->vt = VT_I4;
      role->lVal = ROLE_SYSTEM_TEXT;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return Answer(child, state, [&] { return State(state); });
  }
  // The standard object would make one from the window text, which here is the whole document.
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return Answer(child, shortcut, [] { return S_FALSE; });
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    if (!hwnd_) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (::GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_READONLY) return E_ACCESSDENIED;
    // One edit the user can undo, which marks the document changed and tells the owner, as typing does.
    ::SendMessageW(hwnd_, EM_SETSEL, 0, -1);
    ::SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(value ? value : L""));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return hwnd_ ? E_NOTIMPL : RPC_E_DISCONNECTED; }

  // IAccessible: the rest, as the system's object for any client area answers it.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return Delegate(parent, [&](IAccessible* s) { return s->get_accParent(parent); });
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return Delegate(count, [&](IAccessible* s) { return s->get_accChildCount(count); });
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
    return Delegate(child, [&](IAccessible* s) { return s->get_accChild(id, child); });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return Delegate(text, [&](IAccessible* s) { return s->get_accDescription(child, text); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return Delegate(text, [&](IAccessible* s) { return s->get_accHelp(child, text); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return Delegate(file, [&](IAccessible* s) { return s->get_accHelpTopic(file, child, topic); });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return Delegate(focus, [&](IAccessible* s) { return s->get_accFocus(focus); });
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return Delegate(selection, [&](IAccessible* s) { return s->get_accSelection(selection); });
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Delegate(action, [&](IAccessible* s) { return s->get_accDefaultAction(child, action); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return Delegate(this, [&](IAccessible* s) { return s->accSelect(flags, child); });
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return Delegate(left, [&](IAccessible* s) { return s->accLocation(left, top, width, height, child); });
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return Delegate(end, [&](IAccessible* s) { return s->accNavigate(direction, start, end); });
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return Delegate(child, [&](IAccessible* s) { return s->accHitTest(x, y, child); });
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return Delegate(this, [&](IAccessible* s) { return s->accDoDefaultAction(child); });
  }

 private:
  ~AccessibleTextView() = default;

  // Clears the out value first, so a caller never reads what was there before a failure.
  static void Clear(BSTR* out) { *out = nullptr; }
  static void Clear(VARIANT* out) { ::VariantInit(out); }

  template <typename Out, typename Call>
  HRESULT Answer(const VARIANT& child, Out* out, Call call) {
    if (!out) return E_POINTER;
    Clear(out);
    if (!hwnd_) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    return call();
  }

  template <typename Out, typename Call>
  HRESULT Delegate(Out* out, Call call) {
    if (!out) return E_POINTER;
    if (!hwnd_) return RPC_E_DISCONNECTED;
    if (!standard_) return E_NOTIMPL;
    return call(standard_.get());
  }

  static HRESULT Text(const wchar_t* text, BSTR* out) {
    *out = ::SysAllocString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  // The document copied once, straight into the string handed out.
  HRESULT Value(BSTR* out) {
    const auto length = static_cast<UINT>(::SendMessageW(hwnd_, WM_GETTEXTLENGTH, 0, 0));
    BSTR text = ::SysAllocStringLen(nullptr, length);
    if (!text) return E_OUTOFMEMORY;
    const auto copied =
        static_cast<UINT>(::SendMessageW(hwnd_, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text)));
    if (copied < length) {
      // Only if the text shrank in between: the string's length must match what it holds.
      BSTR shorter = ::SysAllocStringLen(text, copied);
      ::SysFreeString(text);
      if (!shorter) return E_OUTOFMEMORY;
      text = shorter;
    }
    *out = text;
    return S_OK;
  }

  HRESULT State(VARIANT* out) {
    LONG state = 0;
    if (standard_) {
      VARIANT self{};
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      VARIANT standard;
      ::VariantInit(&standard);
      if (SUCCEEDED(standard_->get_accState(self, &standard)) && standard.vt == VT_I4) state = standard.lVal;
      ::VariantClear(&standard);
    }
    state |= STATE_SYSTEM_FOCUSABLE;
    if (::GetFocus() == hwnd_) state |= STATE_SYSTEM_FOCUSED;
    if (::GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_READONLY) state |= STATE_SYSTEM_READONLY;
    out->vt = VT_I4;
    out->lVal = state;
    return S_OK;
  }

  std::atomic<ULONG> references_{1};
  HWND hwnd_;
  const std::wstring* name_;
  ComPtr<IAccessible> standard_;
};

AccessibleTextView* Concrete(IAccessible* object) { return static_cast<AccessibleTextView*>(object); }

}  // namespace

TextViewAccessibility::~TextViewAccessibility() {
  if (object_) Concrete(object_.get())->Disconnect();
}

void TextViewAccessibility::SetName(const wchar_t* name) {
  name_ = name && *name ? name : kTextViewDefaultAccessibleName;
  ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT TextViewAccessibility::GetObject(WPARAM flags, LPARAM objectId) {
  // The id arrives as a 32-bit value, sign-extended or not depending on the sender.
  if (static_cast<DWORD>(objectId) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
  if (!object_) object_.reset(new AccessibleTextView(hwnd_, name_));
  // A failure goes back as it is: falling back to the system's object would name the control by its whole text.
  return ::LresultFromObject(__uuidof(IAccessible), flags, object_.get());
}

void TextViewAccessibility::TextChanged() const {
  ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void TextViewAccessibility::SelectionChanged() const {
  ::NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace kelp
