/*
 * Keeps the one current host through which art texts reach their tool bar and dialogs, and
 * supplies defaults that do nothing or report a cancelled dialog. When none is set, current()
 * returns a static plain host, so callers need no null check. setCurrent() stores only the pointer
 * and takes no ownership.
 */
#include "arttext/arttexthost.h"

namespace {
ArtTextHost *s_artTextHost = nullptr;
} // namespace

ArtTextHost::~ArtTextHost()
{
    // Destroying a host that is not current must leave the current one registered.
    if (s_artTextHost == this)
        s_artTextHost = nullptr;
}

bool ArtTextHost::objectBarEmpty() { return true; }

void ArtTextHost::buildToolBar(CTArtText *) { }

void ArtTextHost::addShadowTools(CTArtText *) { }

void ArtTextHost::removeShadowTools() { }

void ArtTextHost::clearToolBar() { }

bool ArtTextHost::hasToolBar() const { return false; }

bool ArtTextHost::isOn(Button) const { return false; }

void ArtTextHost::setOn(Button, bool) { }

void ArtTextHost::setSpinValue(Spin, int) { }

bool ArtTextHost::currentFont(QString *, QString *) const { return false; }

QColor ArtTextHost::chooseColor(const QColor &) { return QColor(); }

std::optional<QString> ArtTextHost::editText(const QString &) { return std::nullopt; }

bool ArtTextHost::editProperties(CTArtText *) { return false; }

ArtTextHost::MenuItem ArtTextHost::contextMenu(const QPoint &, bool, bool) { return NoItem; }

ArtTextHost *ArtTextHost::current()
{
    static ArtTextHost nullHost;
    return s_artTextHost ? s_artTextHost : &nullHost;
}

void ArtTextHost::setCurrent(ArtTextHost *host) { s_artTextHost = host; }
