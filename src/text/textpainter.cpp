/*
 * Records requests for painting text without drawing. setBlock notes even a null block, while
 * paintBlock drops calls lacking a painter or block and leaves the current block alone.
 */
#include "text/textpainter.h"

#include "text/runinstance.h"

CTTextPainter::CTTextPainter(QObject *parent) : QObject(parent) { }

CTTextPainter *CTTextPainter::instance() { return runInstance<CTTextPainter>(); }

void CTTextPainter::setBlock(CTTextBlock *block, int wrapState)
{
    m_block = block;
    m_calls.append({false, block, wrapState, 0});
}

void CTTextPainter::paintBlock(QPainter *painter, CTTextBlock *block, int wrapState, int arg)
{
    if (!painter || !block || wrapState == -2)
        return;
    m_calls.append({true, block, wrapState, arg});
}
