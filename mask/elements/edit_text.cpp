// The edit elements (see edit_text.h).
#include "mask/elements/edit_text.h"

#include "mask/elements/colors.h"
#include "mask/elements/key_codes.h"
#include "mask/elements/value_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>

namespace kivrano {

namespace {

constexpr int kMaxRestoreText = 2000;
constexpr int kMaxElementText = 499;
constexpr uint32_t kAmber = 0x00C0FF;  // red 255, green 192, blue 0
constexpr uint32_t kBlack = 0x000000;

// Pastes and other edits that do not come through a typed key are checked as a whole.
class EditKindValidator : public QValidator {
public:
    EditKindValidator(EditKind kind, bool readOnly, QObject* parent)
        : QValidator(parent), kind_(kind), readOnly_(readOnly)
    {
    }
    State validate(QString& input, int&) const override
    {
        return TextAllowed(kind_, input.toStdString(), readOnly_) ? Acceptable : Invalid;
    }

private:
    EditKind kind_;
    bool readOnly_;
};

Qt::Alignment HorizontalAlignment(int textAlign)
{
    switch (textAlign) {
        case ALIGN_CENTER:
        case ALIGN_TOP:
        case ALIGN_BOTTOM: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ALIGN_RIGHT:
        case ALIGN_TOPRIGHT:
        case ALIGN_BOTTOMRIGHT: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

std::string CutElementText(const std::string& text)
{
    if (text.size() <= kMaxElementText)
        return text;
    // Cut on a character boundary of the UTF-8 text.
    size_t end = kMaxElementText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

CEditText::CEditText(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : ElementWidget<QLineEdit>(parent), CElement(this, host, number, style)
{
    setAlignment(HorizontalAlignment(style.textAlign));
    setReadOnly(style.readOnly);
    if (style.kind == ElementKind::EditText && style.password)
        setEchoMode(QLineEdit::Password);
    if (IsValueKind(Kind()))
        setValidator(new EditKindValidator(Kind(), style.readOnly, this));
    ApplyFont();
    ApplyColors();
    std::string initial = style.text.empty() ? InitialEditText(Kind()) : style.text;
    QLineEdit::setText(QString::fromStdString(initial));
    setEnabled(style.enabled);
}

void CEditText::ApplyColors()
{
    if (highlighted_)
        FillPalette(this, kBlack, kAmber);
    else
        CElement::ApplyColors();
}

void CEditText::SetText(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (value == QLineEdit::text())
        return;
    QLineEdit::setText(value);
    if (text.size() < kMaxRestoreText)
        restore_ = text;
    else
        restore_.clear();
    if (hasFocus())
        selectAll();
}

std::string CEditText::Text() const
{
    return CutElementText(QLineEdit::text().toStdString());
}

void CEditText::FocusElement()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void CEditText::SetInt(int value)
{
    SetText(FormatIntValue(value));
}

int CEditText::GetInt() const
{
    return ReadIntValue(Text());
}

void CEditText::SetDouble(double value)
{
    SetText(FormatDecValue(value, style_.komma));
}

double CEditText::GetDouble() const
{
    return Kind() == EditKind::Bet ? AmountTextValue(Text()) : ReadDecValue(Text());
}

void CEditText::SetLimits(double minimum, double maximum)
{
    style_.limitMin = minimum;
    style_.limitMax = maximum;
}

void CEditText::SetDecimals(int komma)
{
    style_.komma = komma;
}

bool CEditText::ValueValid() const
{
    return ValueInRange(Kind(), Text(), style_.limitMin, style_.limitMax);
}

bool CEditText::HandleFrameworkKey(int key)
{
    const int n = number_;
    const int length = static_cast<int>(QLineEdit::text().size());
    switch (key) {
        case KeyLeft:
        case KeyHome:  // leaves the field only from its start
            if (cursorPosition() != 0)
                return false;
            deselect();
            setCursorPosition(0);
            host_->NavigateKey(n, key);
            return true;
        case KeyRight:
        case KeyEnd:  // leaves the field only from its end
            if (cursorPosition() != length)
                return false;
            deselect();
            setCursorPosition(length);
            host_->NavigateKey(n, key);
            return true;
        case KeyEnter:
            if (IsValueKind(Kind()) && !style_.readOnly && !ValueValid())
                ReportRangeFailure();
            else
                host_->NavigateKey(n, key);
            return true;
        case KeyEscape:  // first restores the text, then leaves
            if (QLineEdit::text().toStdString() != restore_) {
                QLineEdit::setText(QString::fromStdString(restore_));
                selectAll();
            } else {
                host_->NavigateKey(n, key);
            }
            return true;
        default: return RouteFrameworkKey(key, kPassPaging | kPassUpDown | kHelpIsAlsoAnEvent);
    }
}

void CEditText::keyPressEvent(QKeyEvent* event)
{
    if (!host_) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        QLineEdit::keyPressEvent(event);  // copy, paste (through the validator), cut
        return;
    }
    const int key = FrameworkKey(event);
    if (key != 0 && key != KeySpace && HandleFrameworkKey(key)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].unicode() >= 32 && !isReadOnly()) {
        QString insert = typed;
        if (style_.kind == ElementKind::EditText && style_.upperCase)
            insert = insert.toUpper();
        if (IsValueKind(Kind())) {
            const char c = insert[0].unicode() < 128 ? static_cast<char>(insert[0].unicode()) : 0;
            int start = hasSelectedText() ? selectionStart() : cursorPosition();
            int end = hasSelectedText() ? selectionEnd() : cursorPosition();
            char accepted = c == 0 ? 0
                                   : FilterTypedChar(Kind(), QLineEdit::text().toStdString(), start,
                                                     end, c, style_.readOnly);
            if (accepted == 0) {
                event->accept();  // dropped silently
                return;
            }
            insert = QString(QChar(accepted));
        }
        if (insert != typed) {
            QKeyEvent mapped(event->type(), 0, event->modifiers(), insert);
            QLineEdit::keyPressEvent(&mapped);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CEditText::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Back from a popup: the field never was left.
    if (!host_ || event->reason() == Qt::PopupFocusReason)
        return;
    if (restore_.empty())
        restore_ = QLineEdit::text().toStdString();
    if (style_.kassaStil && !style_.readOnly) {
        highlighted_ = true;
        ApplyColors();
    }
    host_->ElementFocusIn(number_);
}

void CEditText::ReportRangeFailure()
{
    host_->SetNavigationFlag(false);
    const std::string message =
        RangeMessage(Kind(), style_.limitMin, style_.limitMax, style_.komma);
    // The message and the return of the focus wait until the focus change that is under way has
    // ended, so the field that was about to get the focus does not keep it.
    QPointer<CEditText> self(this);
    QTimer::singleShot(0, this, [self, message] {
        if (!self || !self->host_)
            return;
        self->setFocus(Qt::OtherFocusReason);
        self->selectAll();
        self->host_->ShowRangeMessage(self, message);
    });
}

void CEditText::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the context menu) does not take the field's place: nothing is left.
    if (!host_ || event->reason() == Qt::PopupFocusReason)
        return;
    // A click into another field moves the focus like the keyboard rules do.
    const bool navigating = host_->NavigationFlag() || event->reason() == Qt::MouseFocusReason;
    if (IsValueKind(Kind()))
        QLineEdit::setText(QString::fromStdString(
            ReformatOnLeave(Kind(), QLineEdit::text().toStdString(), style_.komma)));
    host_->ElementFocusOut(number_);
    if (IsValueKind(Kind()) && navigating && !style_.readOnly && !ValueValid()) {
        ReportRangeFailure();
        return;
    }
    host_->SetNavigationFlag(false);
    restore_.clear();
    if (highlighted_) {
        highlighted_ = false;
        ApplyColors();
    }
}

CMultiLineEdit::CMultiLineEdit(QWidget* parent, ElementHost* host, int number,
                               const ElementStyle& style)
    : ElementWidget<QPlainTextEdit>(parent), CElement(this, host, number, style)
{
    setReadOnly(style.readOnly);
    setTabChangesFocus(false);
    if (!style.scrollBars) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
    ApplyFont();
    ApplyColors();
    setPlainText(QString::fromStdString(style.text));
    setEnabled(style.enabled);
}

void CMultiLineEdit::SetText(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (value == toPlainText())
        return;
    setPlainText(value);
    restore_ = text.size() < kMaxRestoreText ? text : std::string();
    if (hasFocus())
        selectAll();
}

std::string CMultiLineEdit::Text() const
{
    return CutElementText(toPlainText().toStdString());
}

void CMultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (!host_) {
        event->ignore();
        return;
    }
    const int key = FrameworkKey(event);
    if (key == KeyEscape && toPlainText().toStdString() != restore_) {
        setPlainText(QString::fromStdString(restore_));
        selectAll();
        return;
    }
    // Enter, paging and arrows stay in the field.
    if (RouteFrameworkKey(key, kPassEscape | kHelpIsAlsoAnEvent))
        return;
    if (!isReadOnly() && style_.upperCase && event->text().size() == 1 &&
        event->text()[0].isLower()) {
        QKeyEvent mapped(event->type(), 0, event->modifiers(), event->text().toUpper());
        QPlainTextEdit::keyPressEvent(&mapped);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CMultiLineEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (!host_ || event->reason() == Qt::PopupFocusReason)
        return;
    if (restore_.empty())
        restore_ = toPlainText().toStdString();
    host_->ElementFocusIn(number_);
}

void CMultiLineEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!host_ || event->reason() == Qt::PopupFocusReason)
        return;
    host_->ElementFocusOut(number_);
    host_->SetNavigationFlag(false);
    restore_.clear();
}

}  // namespace kivrano
