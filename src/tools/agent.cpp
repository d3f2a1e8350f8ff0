/*
 * Gives the tool base empty handlers, so a derived tool overrides just the events it needs and the
 * rest do nothing.
 */
#include "tools/agent.h"

CTAgent::CTAgent() : QObject(nullptr) { }

CTAgent::~CTAgent() = default;

void CTAgent::mousePress(QMouseEvent *, const QPoint &) { }

void CTAgent::mouseMove(QMouseEvent *, const QPoint &) { }

void CTAgent::mouseRelease(QMouseEvent *, const QPoint &) { }

void CTAgent::keyPress(QKeyEvent *) { }

void CTAgent::keyRelease(QKeyEvent *) { }

void CTAgent::paint(QPaintEvent *, QRect, QPainter *) { }

void CTAgent::slotDocColorChanged(int, const QColor &) { }
