// The grid's selection, choice cells, check-box cells and column-label editor.
#include "charts/grid/gccombobox.h"
#include "charts/grid/gridcontrol.h"

#include <QHeaderView>
#include <QLineEdit>

#include <limits>

// Selection

template<typename Visit>
void CTGridControl::forRectangle(int toRow, int toColumn, Visit visit) const
{
    const int top = qMax(0, qMin(m_anchorRow, toRow));
    const int bottom = qMin(numRows() - 1, qMax(m_anchorRow, toRow));
    const int left = qMax(0, qMin(m_anchorColumn, toColumn));
    const int right = qMin(numCols() - 1, qMax(m_anchorColumn, toColumn));
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            visit(r, c);
    }
}

void CTGridControl::setMark(int row, int col, int value)
{
    if (!isInside(row, col))
        return;
    m_marks[size_t(cellIndex(row, col))]
            = std::int8_t(qBound(int(std::numeric_limits<std::int8_t>::min()), value,
                                 int(std::numeric_limits<std::int8_t>::max())));
    updateCell(row, col);
}

bool CTGridControl::isMarked(int row, int col) const
{
    return isInside(row, col) && m_marks[size_t(cellIndex(row, col))] != 0;
}

bool CTGridControl::isSelected(int row, int col) const
{
    return isInside(row, col) && m_marks[size_t(cellIndex(row, col))] > 0;
}

void CTGridControl::addToMarks(int row, int col, int delta)
{
    if (isInside(row, col))
        setMark(row, col, m_marks[size_t(cellIndex(row, col))] + delta);
}

void CTGridControl::clearSelection()
{
    std::fill(m_marks.begin(), m_marks.end(), std::int8_t(0));
    updateVisibleCells();
    m_selectionList.clear();
    m_rowExtent = 0;
    m_columnExtent = 0;
}

// The marks hold the rectangle from the anchor to the current cell incrementally: a row or
// column the current cell steps into away from the anchor gains 1, one it steps out of towards
// the anchor loses 1, so that marks set otherwise (double click, setMark) survive.
void CTGridControl::extendSelection(int oldRow, int oldColumn)
{
    if (m_currentRow == m_anchorRow && m_currentColumn == m_anchorColumn)
        addToMarks(m_anchorRow, m_anchorColumn, -1);
    if (m_rowExtent == 0 && m_columnExtent == 0)
        addToMarks(m_anchorRow, m_anchorColumn, 1);

    const int columnFrom = qMin(oldColumn, oldColumn - m_columnExtent);
    const int columnTo = qMax(oldColumn, oldColumn - m_columnExtent);
    for (int r = oldRow; r != m_currentRow;) {
        const int next = r < m_currentRow ? r + 1 : r - 1;
        const bool away = qAbs(next - m_anchorRow) > qAbs(r - m_anchorRow);
        for (int c = columnFrom; c <= columnTo; ++c)
            addToMarks(away ? next : r, c, away ? 1 : -1);
        r = next;
    }
    m_rowExtent = m_currentRow - m_anchorRow;

    const int rowFrom = qMin(m_currentRow, m_currentRow - m_rowExtent);
    const int rowTo = qMax(m_currentRow, m_currentRow - m_rowExtent);
    for (int c = oldColumn; c != m_currentColumn;) {
        const int next = c < m_currentColumn ? c + 1 : c - 1;
        const bool away = qAbs(next - m_anchorColumn) > qAbs(c - m_anchorColumn);
        for (int r = rowFrom; r <= rowTo; ++r)
            addToMarks(r, away ? next : c, away ? 1 : -1);
        c = next;
    }
    m_columnExtent = m_currentColumn - m_anchorColumn;
}

void CTGridControl::keepRectangle(int oldRow, int oldColumn)
{
    forRectangle(oldRow, oldColumn, [this](int r, int c) {
        if (m_cellKinds[size_t(cellIndex(r, c))] == TextCell)
            m_selectionList.push_back(copy {r, c});
    });
}

void CTGridControl::slotDelete()
{
    if (!m_editable || !hasCells())
        return;
    for (const copy &c : m_selectionList)
        setCellText(c.row, c.column, QString());
    m_selectionList.clear();
    forRectangle(m_currentRow, m_currentColumn, [this](int r, int c) {
        if (m_cellKinds[size_t(cellIndex(r, c))] == TextCell)
            setCellText(r, c, QString());
    });
}

// Choice cells

void CTGridControl::setComboCell(const char *const *items, int row, int col, bool editable)
{
    auto list = std::make_unique<QStringList>();
    for (const char *const *entry = items; entry && *entry; ++entry)
        list->append(QString::fromLatin1(*entry));
    setComboCell(std::move(list), row, col, editable);
}

void CTGridControl::setComboCell(QStringList items, int row, int col, bool editable)
{
    setComboCell(std::make_unique<QStringList>(std::move(items)), row, col, editable);
}

void CTGridControl::setComboCell(std::unique_ptr<QStringList> items, int row, int col,
                                 bool editable)
{
    if (!isInside(row, col))
        return;
    comboOk();
    const size_t index = size_t(cellIndex(row, col));
    if (m_cellKinds[index] == CheckOffCell || m_cellKinds[index] == CheckOnCell)
        return;
    if (!items)
        items = std::make_unique<QStringList>();
    const QString first = items->isEmpty() ? QString() : items->first();
    m_choices[index] = std::move(items);
    m_cellKinds[index] = editable ? EditableChoiceCell : ChoiceCell;
    setCellText(row, col, first);
}

QStringList CTGridControl::comboItems(int row, int col) const
{
    if (!isInside(row, col))
        return {};
    const QStringList *list = m_choices[size_t(cellIndex(row, col))].get();
    return list ? *list : QStringList();
}

void CTGridControl::setComboHeight(int h)
{
    m_comboHeight = h;
    placeEditors();
}

void CTGridControl::openCombo()
{
    const int row = m_currentRow;
    const int col = m_currentColumn;
    const int kind = cellKind(row, col);
    if (kind != ChoiceCell && kind != EditableChoiceCell)
        return;
    editorOk();
    comboOk();
    headEditOk();

    auto *combo = new CTGCComboBox(kind != ChoiceCell, viewport());
    m_combo = combo;
    m_comboRow = row;
    m_comboColumn = col;
    placeEditors();
    const QStringList *list = m_choices[size_t(cellIndex(row, col))].get();
    if (list)
        combo->addItems(*list);
    combo->setKeyReceiver(m_keyReceiver);
    combo->installEventFilter(combo);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(combo);
    combo->setFont(m_cellFont);
    combo->setPalette(m_cellPalette);

    m_comboKeptText = cellText(row, col);
    setCellText(row, col, QString());
    if (!m_comboKeptText.isEmpty() && list) {
        const qsizetype i = list->lastIndexOf(m_comboKeptText);
        if (i >= 0)
            combo->setCurrentIndex(int(i));
    }
    combo->show();
    combo->setFocus();
}

void CTGridControl::comboOk()
{
    if (!m_combo)
        return;
    CTGCComboBox *combo = m_combo;
    m_combo = nullptr;
    auto list = std::make_unique<QStringList>();
    for (int i = 0; i < combo->count(); ++i)
        list->append(combo->itemText(i));
    if (isInside(m_comboRow, m_comboColumn)) {
        if (list->isEmpty()) {
            // Nothing to choose from: the cell keeps what it showed.
            setCellText(m_comboRow, m_comboColumn, m_comboKeptText);
        } else {
            const qsizetype i = list->lastIndexOf(combo->currentText());
            setCellText(m_comboRow, m_comboColumn, list->at(i < 0 ? 0 : i));
        }
        m_choices[size_t(cellIndex(m_comboRow, m_comboColumn))] = std::move(list);
    }
    // The list may be inside its own event filter (Control+key): it goes once that returns.
    combo->hide();
    combo->deleteLater();
}

// Check-box cells

void CTGridControl::setCheckCell(int row, int col, const QString &text)
{
    const int kind = cellKind(row, col);
    if (kind < 0 || kind == ChoiceCell || kind == EditableChoiceCell)
        return;
    m_cellKinds[size_t(cellIndex(row, col))] = CheckOffCell;
    setCellPixmap(row, col, m_uncheckedPixmap);
    setCellText(row, col, text);
}

void CTGridControl::setChecked(int row, int col, bool on)
{
    const int kind = cellKind(row, col);
    if (kind != CheckOffCell && kind != CheckOnCell)
        return;
    m_cellKinds[size_t(cellIndex(row, col))] = on ? CheckOnCell : CheckOffCell;
    setCellPixmap(row, col, on ? m_checkedPixmap : m_uncheckedPixmap);
}

bool CTGridControl::isChecked(int row, int col) const { return cellKind(row, col) == CheckOnCell; }

void CTGridControl::changePix()
{
    const int kind = cellKind(m_currentRow, m_currentColumn);
    if (kind == CheckOffCell || kind == CheckOnCell)
        setChecked(m_currentRow, m_currentColumn, kind == CheckOffCell);
}

// Column labels

void CTGridControl::headerClicked(int section)
{
    if (section < 0 || section >= numCols())
        return;
    editorOk();
    comboOk();
    headEditOk();
    m_headerEditSection = section;
    auto *editor = new QLineEdit(m_columnHeader);
    editor->setGeometry(m_columnHeader->sectionPosition(section) - contentsX(), 0,
                        m_columnHeader->sectionSize(section), 20);
    editor->setText(columnLabel(section));
    editor->selectAll();
    m_headerEditor = editor;
    connect(editor, &QLineEdit::returnPressed, this, &CTGridControl::headEditOk);
    editor->show();
    editor->setFocus();
}

void CTGridControl::headEditOk()
{
    if (!m_headerEditor)
        return;
    QLineEdit *editor = m_headerEditor;
    m_headerEditor = nullptr;
    setColumnLabel(m_headerEditSection, editor->text());
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
    viewport()->setFocus();
}
