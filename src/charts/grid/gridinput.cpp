// The grid's keys, mouse and in-place cell editor.
#include "app/messagebox.h"
#include "app/widgets/numberinput.h"
#include "charts/grid/gccombobox.h"
#include "charts/grid/gridcontrol.h"
#include "views/mousestate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Printable in ISO 8859-1, whatever the locale says.
bool gridKeyIsPrintable(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 32 && u <= 126) || (u >= 160 && u <= 255);
}

bool gridIsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The characters that carry on a number the cell already holds.
bool gridContinuesNumber(QChar c) { return gridIsDigit(c) || c == u'e' || c == u'-'; }

bool gridIsCursorKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

// The number a cell's text stands for; false for text that is no number, which counts as 0. A
// number too large for a double is one, read as infinite.
bool gridNumber(const QString &text, double *value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *end = bytes.constData() + bytes.size();
    const auto [past, error] = std::from_chars(bytes.constData(), end, *value);
    if (past != end || bytes.isEmpty())
        return false;
    if (error == std::errc::result_out_of_range && !bytes.contains("e-") && !bytes.contains("E-"))
        *value = std::numeric_limits<double>::infinity();
    else if (error != std::errc())
        *value = 0;
    return true;
}

constexpr Qt::KeyboardModifiers gridModifierMask
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

} // namespace

void CTGridControl::setCurrentCell(int row, int col)
{
    updateCell(m_currentRow, m_currentColumn);
    m_currentRow = row;
    m_currentColumn = col;
    if (!isInside(row, col))
        return;
    updateCell(row, col);
    const int w = columnWidth(col);
    const int h = rowHeight(row);
    ensureVisible(columnPos(col) + w / 2, rowPos(row) + h / 2, w / 2, h / 2);
}

void CTGridControl::keyPressEvent(QKeyEvent *event)
{
    if (!hasCells())
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & gridModifierMask;

    if (m_editor) {
        if (key == Qt::Key_Escape)
            editorCancel();
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            editorOk();
        return;
    }
    if (m_combo) {
        if (modifiers != Qt::ControlModifier || !gridIsCursorKey(key))
            return;
        comboOk();
        viewport()->setFocus();
    }

    const int oldRow = m_currentRow;
    const int oldColumn = m_currentColumn;
    int row = oldRow;
    int col = oldColumn;
    const int kind = m_cellKinds[size_t(cellIndex(row, col))];
    switch (key) {
    case Qt::Key_Left:
        col = qMax(0, col - 1);
        break;
    case Qt::Key_Up:
        row = qMax(0, row - 1);
        break;
    case Qt::Key_Right:
        col = qMin(numCols() - 1, col + 1);
        break;
    case Qt::Key_Down:
        row = qMin(numRows() - 1, row + 1);
        break;
    case Qt::Key_Home:
        col = 0;
        m_columnHeader->viewport()->update();
        break;
    case Qt::Key_End:
        col = numCols() - 1;
        m_columnHeader->viewport()->update();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int step = rowAt(viewport()->height()) + 2;
        row += key == Qt::Key_PageUp ? -step : step;
        row = qBound(0, row, numRows() - 1);
        break;
    }
    case Qt::Key_Delete:
        if (!isSelected(row, col)) {
            m_anchorRow = row;
            m_anchorColumn = col;
        }
        emit signalDelete();
        updateVisibleCells();
        break;
    case Qt::Key_Space:
        if (kind == ChoiceCell || kind == EditableChoiceCell) {
            openCombo();
            break;
        }
        if (kind == CheckOffCell || kind == CheckOnCell) {
            emit signalPressed();
            break;
        }
        startEditor(event->text());
        break;
    default:
        startEditor(event->text());
        break;
    }
    if (row != oldRow || col != oldColumn)
        setCurrentCell(row, col);

    const bool modifierKey = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt;
    if (modifiers == Qt::ShiftModifier || modifierKey) {
        if (m_rowExtent == 0 && m_columnExtent == 0) {
            m_anchorRow = oldRow;
            m_anchorColumn = oldColumn;
        }
        extendSelection(oldRow, oldColumn);
    } else if (key != Qt::Key_Delete) {
        clearSelection();
    }
}

bool CTGridControl::startEditor(const QString &keyText)
{
    const int row = m_currentRow;
    const int col = m_currentColumn;
    if (!m_editable || m_cellKinds[size_t(cellIndex(row, col))] != TextCell || keyText.isEmpty()
        || !gridKeyIsPrintable(keyText.front()))
        return false;
    if (isSelected(row, col))
        setCellText(row, col, QString());
    QString text = cellText(row, col);
    if (gridContinuesNumber(keyText.front()))
        text += keyText;

    auto *editor = new QLineEdit(viewport());
    editor->setFrame(false);
    // No range: any number, in the C locale's notation, a typed comma being its point.
    editor->setValidator(new DecimalValidator(editor));
    editor->setPalette(m_cellPalette);
    editor->setFont(m_cellFont);
    editor->setText(text);
    m_editor = editor;
    placeEditors();
    editor->show();
    editor->setFocus();
    connect(editor, &QLineEdit::textChanged, this, &CTGridControl::slotTextChange);
    return true;
}

void CTGridControl::placeEditors()
{
    if (m_editor && isInside(m_currentRow, m_currentColumn)) {
        const int pixmapWidth = cellPixmap(m_currentRow, m_currentColumn).width();
        m_editor->setGeometry(columnPos(m_currentColumn) + 1 + pixmapWidth - contentsX(),
                              rowPos(m_currentRow) + 1 - contentsY(),
                              columnWidth(m_currentColumn) - pixmapWidth - 2,
                              rowHeight(m_currentRow) - 2);
    }
    if (m_combo && isInside(m_comboRow, m_comboColumn)) {
        const int x = columnPos(m_comboColumn) + 1 - contentsX();
        const int y = rowPos(m_comboRow) - contentsY();
        const int w = columnWidth(m_comboColumn) - 2;
        const int h = rowHeight(m_comboRow);
        if (h > m_comboHeight)
            m_combo->setGeometry(x, y + (h - m_comboHeight) / 2 + 1, w, m_comboHeight - 2);
        else
            m_combo->setGeometry(x, y + 1, w, h - 2);
    }
}

void CTGridControl::slotTextChange(const QString &text)
{
    if (!m_editor)
        return;
    QString checked = text;
    if (checked.size() == 1 && !gridContinuesNumber(checked[0]))
        checked.clear();
    else if (checked.size() == 2 && !gridContinuesNumber(checked[1]) && checked[1] != u'.')
        checked.truncate(1);
    else if (checked == QLatin1String("--"))
        checked = QStringLiteral("-");
    if (checked != text)
        m_editor->setText(checked);
}

void CTGridControl::editorOk()
{
    if (!m_editor)
        return;
    const QString text = m_editor->text();
    // A number the chart could not draw from is refused: the cell keeps what it held.
    if (canHold(m_currentRow, m_currentColumn, text)) {
        setCellText(m_currentRow, m_currentColumn, text);
    } else {
        const QString word
                = QStringLiteral("The number %1 is too large for the chart.").arg(text.trimmed());
        QTimer::singleShot(0, this, [this, word] {
            MessageBox::warning(this, QStringLiteral("Warning"), word);
        });
    }
    editorCancel();
}

bool CTGridControl::canHold(int row, int col, const QString &text) const
{
    double typed = 0;
    if (!gridNumber(text, &typed))
        return true;
    if (!std::isfinite(typed))
        return false;
    // Every sum a chart makes of the values (a stack, the span of its axis) stays within the
    // sum of their sizes.
    long double total = std::fabs(static_cast<long double>(typed));
    for (int r = 0; r < numRows(); ++r) {
        for (int c = 0; c < numCols(); ++c) {
            double v = 0;
            if ((r != row || c != col) && gridNumber(cellText(r, c), &v))
                total += std::fabs(static_cast<long double>(v));
        }
    }
    return total <= static_cast<long double>(std::numeric_limits<double>::max());
}

void CTGridControl::editorCancel()
{
    if (!m_editor)
        return;
    QLineEdit *editor = m_editor;
    m_editor = nullptr;
    // The editor may be inside its own key handler (Return, Escape): it goes once that returns.
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
    viewport()->setFocus();
}

void CTGridControl::commitEditors()
{
    editorOk();
    comboOk();
    headEditOk();
}

// Mouse

void CTGridControl::mousePressEvent(QMouseEvent *event)
{
    contentsMousePressEvent(event, event->position().toPoint() + QPoint(contentsX(), contentsY()));
}

void CTGridControl::mouseReleaseEvent(QMouseEvent *event)
{
    contentsMouseReleaseEvent(event,
                              event->position().toPoint() + QPoint(contentsX(), contentsY()));
}

void CTGridControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    contentsMouseDoubleClickEvent(event,
                                  event->position().toPoint() + QPoint(contentsX(), contentsY()));
}

void CTGridControl::mouseMoveEvent(QMouseEvent *event)
{
    contentsMouseMoveEvent(event, event->position().toPoint() + QPoint(contentsX(), contentsY()));
}

void CTGridControl::cellUnder(QPoint pos, int &row, int &col) const
{
    const int r = rowAt(pos.y());
    const int c = columnAt(pos.x());
    if (r >= 0)
        row = r;
    if (c >= 0)
        col = c;
}

void CTGridControl::contentsMousePressEvent(QMouseEvent *event, QPoint pos)
{
    if (!hasCells() || event->button() != Qt::LeftButton)
        return;
    const MouseState state = mouseStateBefore(event);
    viewport()->setFocus();
    commitEditors();

    const int oldRow = m_currentRow;
    const int oldColumn = m_currentColumn;
    if (state.modifiers == Qt::ControlModifier && isSelected(oldRow, oldColumn))
        keepRectangle(oldRow, oldColumn);
    int row = oldRow;
    int col = oldColumn;
    cellUnder(pos, row, col);
    setCurrentCell(row, col);
    m_anchorRow = row;
    m_anchorColumn = col;
    m_rowExtent = 0;
    m_columnExtent = 0;
    m_pressedRow = row;
    m_pressedColumn = col;
    if (!(state.modifiers & Qt::ControlModifier))
        clearSelection();
}

void CTGridControl::contentsMouseMoveEvent(QMouseEvent *event, QPoint pos)
{
    if (!hasCells() || m_editor || m_combo)
        return;
    const MouseState state = mouseStateBefore(event);
    if (!state.is(Qt::LeftButton) && !state.is(Qt::LeftButton, Qt::ControlModifier))
        return;
    const int oldRow = m_currentRow;
    const int oldColumn = m_currentColumn;
    int row = oldRow;
    int col = oldColumn;
    cellUnder(pos, row, col);
    if (row == oldRow && col == oldColumn)
        return;
    if (row != oldRow && col != oldColumn) {
        setCurrentCell(row, oldColumn);
        extendSelection(oldRow, oldColumn);
        setCurrentCell(row, col);
        extendSelection(row, oldColumn);
    } else {
        setCurrentCell(row, col);
        extendSelection(oldRow, oldColumn);
    }
}

void CTGridControl::contentsMouseReleaseEvent(QMouseEvent *event, QPoint)
{
    if (!hasCells() || m_combo)
        return;
    const int row = m_currentRow;
    const int col = m_currentColumn;
    if (row != m_pressedRow || col != m_pressedColumn)
        return;
    const int kind = m_cellKinds[size_t(cellIndex(row, col))];
    const bool choice = kind == ChoiceCell || kind == EditableChoiceCell;
    const bool check = kind == CheckOffCell || kind == CheckOnCell;
    if ((choice || check) && isSelected(row, col))
        setMark(row, col, 1);
    if (event->button() != Qt::LeftButton)
        return;
    if (choice)
        openCombo();
    else if (check)
        emit signalPressed();
}

void CTGridControl::contentsMouseDoubleClickEvent(QMouseEvent *event, QPoint)
{
    if (!hasCells() || m_combo || event->button() != Qt::LeftButton)
        return;
    const int row = m_currentRow;
    const int col = m_currentColumn;
    if (isSelected(row, col)) {
        setMark(row, col, 0);
        std::erase(m_selectionList, copy {row, col});
    } else {
        setMark(row, col, 1);
    }
}
