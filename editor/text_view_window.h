// The state and behaviour behind one KelpTextView window.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text/edge_blocks.h"
#include "core/text/gap_vector.h"
#include "core/text/line_wrap.h"
#include "core/text/row_index.h"
#include "core/text/text_engine.h"
#include "core/text/wheel_steps.h"
#include "editor/text_view_accessible.h"
#include "platform/handles.h"

namespace kelp {

class ShapedLine;
struct ShapedRow;

class TextViewWindow {
 public:
  explicit TextViewWindow(HWND hwnd);
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // One line measured: the left edge of every unit (and the line's width last)
  // and, while words wrap, where each row starts.
  struct Layout {
    // Both held around a gap at the last edit, so a key in a line of thousands of units moves none of them.
    GapVector<char16_t> text;
    GapVector<int> edges;
    // Instead of both, for a line too long to keep a copy and an edge a unit: its
    // units are read from the document, its edges kept by blocks and measured again on demand.
    std::unique_ptr<EdgeBlocks> blocks;
    GapVector<std::size_t> rows{0};
    std::size_t tabs = 0;  // how many TABs the text holds: a line without any moves its edges in one sweep
    bool shaped = false;   // measured and drawn by the script engine (text_view_shaping.h)
    mutable std::shared_ptr<ShapedLine> shaping;  // its runs for caret places, analysed on first use

    // In 64 bits: a line kept by blocks may be wider than an int can say.
    std::size_t Length() const { return blocks ? blocks->size() - 1 : text.size(); }
    EdgeBlocks::Edge Edge(std::size_t i) const { return blocks ? (*blocks)[i] : edges[i]; }
    EdgeBlocks::Edge Width() const { return blocks ? blocks->back() : edges.back(); }
    std::size_t EdgeUpperBound(std::size_t first, std::size_t last, EdgeBlocks::Edge value) const {
      return blocks ? blocks->UpperBound(first, last, value) : UpperBoundIndex(edges, first, last, value);
    }
    std::size_t EdgeLowerBound(std::size_t first, std::size_t last, EdgeBlocks::Edge value) const {
      return blocks ? blocks->LowerBound(first, last, value) : LowerBoundIndex(edges, first, last, value);
    }
  };
  // A line's units where the document holds them, for a wrap of a line kept by blocks.
  struct DocumentUnits {
    const TextEngine* doc = nullptr;
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t size() const { return length; }
    char16_t operator[](std::size_t i) const { return doc->At(start + i); }
  };
  // A row on screen: a line and which of its rows.
  struct RowRef {
    std::size_t line = 0;
    std::size_t row = 0;
    friend auto operator<=>(const RowRef&, const RowRef&) = default;
  };

  // --- layout (text_view_layout.cpp)
  const Layout& LayoutOf(std::size_t line);
  // Measures a line anew: a long one by blocks, any other as a copy with an edge a unit.
  void BuildLayout(Layout& layout, std::size_t line);
  void MeasureBlocks(Layout& layout, std::size_t line, std::size_t length);
  DocumentUnits UnitsOf(std::size_t line) const;
  // The line's layout when it is measured and up to date, else null.
  const Layout* MeasuredLayout(std::size_t line) const;
  // How many rows the line wraps into, measured without keeping its layout.
  std::size_t CountRows(std::size_t line);
  // Measures units [from, to) of a layout whose edges up to from are known.
  void MeasureUnits(Layout& layout, std::size_t from, std::size_t to);
  // edges[k + 1] gets the right edge of text[k], edges[0] being where the text starts.
  void MeasureRun(std::u16string_view text, std::span<int> edges, bool shaped, bool tableLine);
  // True when every unit has an advance of its own in the font's table (new ones asked once).
  bool KnowsAdvances(std::u16string_view units);
  // After an edit inside one line: the other lines' layouts stay, the line's own
  // is patched rather than measured anew; anything else drops them all.
  void PatchLayout(std::size_t versionBefore, std::size_t line, std::size_t column, std::size_t removed,
                   std::u16string_view inserted);
  void PatchBlocks(Layout& layout, std::size_t line, std::size_t column, std::size_t removed,
                   std::u16string_view inserted);
  void DropLayouts();
  void MeasureFont();
  int TextWidth() const;
  int VisibleRows() const;
  std::size_t RowOfColumn(const Layout& layout, std::size_t column) const;
  std::size_t RowEnd(const Layout& layout, std::size_t row) const;
  // A position's unit in its line's layout; one between CR and LF is the line's end.
  std::size_t ColumnOf(const Layout& layout, std::size_t line, std::size_t position) const;
  std::optional<RowRef> NextRow(RowRef row);
  std::optional<RowRef> PreviousRow(RowRef row);
  RowRef RowOfPosition(std::size_t position);
  std::size_t PositionInRow(RowRef row, int x);
  // The caret's x at a column of a row, from the row's left edge.
  int XInRow(const Layout& layout, std::size_t row, std::size_t column) const;
  ShapedRow ShapedRowOf(const Layout& layout, std::size_t row) const;
  // Units [first, last) of a layout's text in one piece, valid until the text next changes.
  static std::u16string_view TextOf(const Layout& layout, std::size_t first, std::size_t last);
  ShapedLine& ShapingOf(const Layout& layout) const;
  // Remeasures a line from scratch: its text decides the fast or the shaped path anew.
  void MeasureLine(Layout& layout);
  // The caret's place in client coordinates, or nothing when it is scrolled out of sight.
  std::optional<POINT> PointOf(std::size_t position);
  // EM_POSFROMCHAR's answer: also out of sight, as the edit control gives it, while words do not wrap.
  std::optional<POINT> PlaceOf(std::size_t position);
  // Where rows are drawn: EM_GETRECT's answer.
  RECT FormatRect() const;
  std::size_t PositionAt(POINT point);
  void Paint(HDC dc, const RECT& area);
  void PaintRow(HDC dc, const Layout& layout, std::size_t lineStart, std::size_t row, int y, COLORREF text);

  // --- scrolling (text_view_layout.cpp)
  // True when the view moved (and is to be drawn anew).
  bool ScrollToCaret();
  // The line's rows on screen that an edit changed: those the last rewrap
  // named, or, while words wrap, all of them and everything below.
  void InvalidateLine(std::size_t line);
  // The highest top row that still fills the window.
  RowRef LastTop();
  void ScrollRows(long long rows);
  void ScrollToDisplayLine(std::size_t displayLine);
  void ScrollHorizontally(int x);
  void UpdateScrollBars();
  int TrackPosition(int bar) const;
  void VScroll(WORD request);
  void HScroll(WORD request);

  // --- display lines: rows while words wrap, text lines otherwise (text_view_rows.cpp)
  std::size_t DisplayLineCount() const;
  std::size_t DisplayLineOf(RowRef row) const;
  std::size_t DisplayLineOf(std::size_t position);
  std::size_t TopDisplayLine() const { return DisplayLineOf(top_); }
  // The row of a display line; one past the last answers the last row.
  RowRef RowAt(std::size_t displayLine);
  // Where a display line's units start and end: its rows's with the blanks it ends in, or its text line's.
  std::pair<std::size_t, std::size_t> DisplayLineUnits(std::size_t displayLine);
  std::pair<std::size_t, std::size_t> DisplayLineUnitsAt(std::size_t position);
  // Brings the row counts in step with the text's last change.
  void TextLinesChanged();
  // Every line's rows counted again, the first lines now and the rest in steps.
  void RecountRows(bool reset);
  // Counts rows for a while; sets a timer for the rest, and tells the parent when all are known.
  void CountRowsStep();
  void CountRowsLater();
  static constexpr UINT_PTR kRowCountTimer = 1;

  // --- editing and selection (text_view.cpp)
  // Replaces the selection; text from outside may hold any line breaks, and goes in with CR LF.
  void Edit(std::u16string_view text, EditKind kind, bool canUndo = true);
  // `taken`, when given, is the string `text` shows: an undoable whole edit keeps it as its own.
  void EditRange(std::size_t start, std::size_t end, std::u16string_view text, EditKind kind, bool canUndo = true,
                 std::u16string* taken = nullptr);
  void SetText(std::u16string_view text);
  void AdoptText(std::u16string&& text);
  void AdoptText(std::u16string&& text, std::vector<std::size_t>&& lineStarts);
  friend void AdoptLoadedText(HWND view, std::u16string&& text, std::vector<std::size_t>&& lineStarts);
  friend std::u16string TextViewRange(HWND view, std::size_t start, std::size_t count);
  friend std::u16string_view TextViewTextInPlace(HWND view);
  // After the document took a whole new text: view, bars and caret from the start.
  void ShowNewText();
  // A position between a CR and its LF taken to the line's end, where it is drawn, so no edit parts a break.
  std::size_t OutsideBreak(std::size_t position) const;
  void MoveCaret(std::size_t position, bool extend, bool keepColumn = false);
  void SetSelection(std::size_t anchor, std::size_t caret);
  // The run of one class (word, punctuation, blanks) at a position, as a double click selects it.
  std::pair<std::size_t, std::size_t> WordAround(std::size_t position);
  // While the button is held after a double click: whole words from the one clicked to the pointer's.
  void ExtendByWords(std::size_t position);
  // After an edit; onlyLine names the one line it touched while the line count stayed.
  void Changed(std::optional<std::size_t> onlyLine = std::nullopt);
  void Notify(WORD code);
  void SelectionChanged();
  void UpdateCaret();
  // The caret's row, which is the row before its position's when it stands after a wrapped row's last unit.
  RowRef CaretRow();
  bool CaretAfterWrap();
  std::optional<POINT> CaretPoint();
  // Where Home or End on the caret's row goes; End marks the caret as standing after the row.
  std::size_t RowEdge(bool end);
  std::size_t NextUnit(std::size_t position) const;
  std::size_t PreviousUnit(std::size_t position) const;
  std::size_t WordStep(std::size_t position, bool forward);
  std::size_t VerticalStep(std::size_t position, long long rows);
  bool KeyDown(WPARAM key);
  void DeleteKey(bool shift, bool control);
  void Wheel(int delta);
  void Resized(SIZE client);
  void Char(wchar_t unit);
  void Copy();
  void Paste();
  void Undo(bool redo);
  void ImeResult();
  void PlaceImeWindow();
  LRESULT GetSel(WPARAM wParam, LPARAM lParam) const;
  LRESULT GetLine(WPARAM line, LPARAM buffer);
  LRESULT GetText(WPARAM size, LPARAM buffer) const;

  // --- messages (text_view_messages.cpp): a handler each, found by the message
  using MessageHandler = LRESULT (TextViewWindow::*)(WPARAM, LPARAM);
  struct MessageRoute {
    UINT message;
    MessageHandler handle;
  };
  static const MessageRoute kMessageRoutes[];
  static MessageHandler HandlerOf(UINT message);
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
  LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetAccessibleName(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetDialogCode(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnAdoptText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetSel(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetSel(WPARAM wParam, LPARAM lParam);
  LRESULT OnReplaceSel(WPARAM wParam, LPARAM lParam);
  LRESULT OnReplaceSelTakingText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetLineCount(WPARAM wParam, LPARAM lParam);
  LRESULT OnLineFromChar(WPARAM wParam, LPARAM lParam);
  LRESULT OnLineIndex(WPARAM wParam, LPARAM lParam);
  LRESULT OnLineLength(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetLine(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetRect(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetFirstVisibleLine(WPARAM wParam, LPARAM lParam);
  LRESULT OnScrollCaret(WPARAM wParam, LPARAM lParam);
  LRESULT OnLineScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnPosFromChar(WPARAM wParam, LPARAM lParam);
  LRESULT OnCharFromPos(WPARAM wParam, LPARAM lParam);
  LRESULT OnCanUndo(WPARAM wParam, LPARAM lParam);
  LRESULT OnCanRedo(WPARAM wParam, LPARAM lParam);
  LRESULT OnScrollToLine(WPARAM wParam, LPARAM lParam);
  LRESULT OnUndo(WPARAM wParam, LPARAM lParam);
  LRESULT OnRedo(WPARAM wParam, LPARAM lParam);
  LRESULT OnEmptyUndoBuffer(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetModify(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetModify(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetLimitText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetLimitText(WPARAM wParam, LPARAM lParam);
  LRESULT OnCopy(WPARAM wParam, LPARAM lParam);
  LRESULT OnCut(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
  LRESULT OnClear(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnChar(WPARAM wParam, LPARAM lParam);
  LRESULT OnImeStartComposition(WPARAM wParam, LPARAM lParam);
  LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
  LRESULT OnLeftButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnLeftButtonUp(WPARAM wParam, LPARAM lParam);
  LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnLeftButtonDoubleClick(WPARAM wParam, LPARAM lParam);
  LRESULT OnRightButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
  LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);

  HWND hwnd_;
  TextEngine doc_;
  bool modified_ = false;
  std::size_t limit_ = 0x7FFFFFFE;
  bool wrap_ = false;
  HFONT font_ = nullptr;
  MemoryDC measure_;
  int lineHeight_ = 16;
  int ascent_ = 12;
  int averageWidth_ = 8;
  int tabWidth_ = 64;
  SIZE client_{};

  std::vector<int> knownAdvances_;  // per font, by unit; -1 until asked
  std::unordered_map<std::size_t, Layout> layouts_;
  std::size_t layoutVersion_ = 0;
  std::size_t measureCalls_ = 0;  // GDI calls made measuring, which counting weighs against its step
  Layout counting_;               // reused for the lines counted without a layout kept
  struct RewrappedRows {
    std::size_t line = 0;
    RowSpan rows;
  };
  std::optional<RewrappedRows> rewrapped_;  // by the edit being shown; the rows after them kept their places
  RowIndex rowIndex_;              // while words wrap: each text line's rows
  std::size_t rowsVersion_ = 0;    // the text's version rowIndex_ is in step with
  bool countingLater_ = false;     // the rows are being counted on a timer
  RowRef top_;
  int xOffset_ = 0;
  int widest_ = 0;
  int desiredX_ = -1;  // the column Up and Down keep; -1 takes it from the caret
  bool focused_ = false;
  bool selecting_ = false;
  // The word a double click selected, while the button is still held: dragging then selects by words.
  std::optional<std::pair<std::size_t, std::size_t>> wordAnchor_;
  // The caret is drawn after the last unit of the row before its position's: End on a row that wraps inside a word.
  bool caretAfterWrap_ = false;
  WheelSteps wheel_;
  bool updatingBars_ = false;
  std::size_t lineStep_ = 1;  // lines per step of the vertical bar
  SCROLLINFO verticalBar_{};  // as last set, so an unchanged bar is not redrawn
  SCROLLINFO horizontalBar_{};
  // Last, so it goes first: readers are cut off while the text still stands.
  TextViewAccessibility access_{hwnd_};
};

}  // namespace kelp
