#ifndef PARVANE_TAGTEXT_H
#define PARVANE_TAGTEXT_H

#include <QString>

#include <string>
#include <string_view>
#include <type_traits>

// The tag text helpers over either kind of text the readers get: the bytes of a file, each a
// Latin-1 character, or UTF-16 strings.
namespace TagText {

template<typename Char>
using View = std::basic_string_view<Char>;

// The character's code, whatever the signedness of Char.
template<typename Char>
constexpr char16_t unit(Char c)
{
    return char16_t(static_cast<std::make_unsigned_t<Char>>(c));
}

// True when normalised would change nothing: no TAB or CR, no leading blank, no run of blanks
// and no blank beside "=". Tags as the writer makes them all pass, and are then left alone.
template<typename Char>
bool isNormal(View<Char> text)
{
    constexpr std::size_t none = View<Char>::npos;
    if (text.find(Char('\t')) != none || text.find(Char('\r')) != none)
        return false;
    // A tag has few blanks: each is looked at with its neighbours.
    for (std::size_t at = text.find(Char(' ')); at != none; at = text.find(Char(' '), at + 1)) {
        if (at == 0 || text[at - 1] == Char(' ') || text[at - 1] == Char('='))
            return false;
        if (at + 1 < text.size() && text[at + 1] == Char('='))
            return false;
    }
    return true;
}

// TABs and stray CRs become blanks, runs of blanks outside quotes become one, leading blanks
// go, and blanks next to "=" go (inside quotes too). The result goes to out.
template<typename Char>
void normalise(View<Char> text, std::basic_string<Char> &out)
{
    const std::size_t n = text.size();
    std::basic_string<Char> collapsed;
    collapsed.reserve(n);
    bool inQuotes = false;
    for (std::size_t i = 0; i < n; ++i) {
        Char c = text[i];
        if (c == Char('\t'))
            c = Char(' ');
        else if (c == Char('\r') && i + 1 < n && text[i + 1] != Char('\n'))
            c = Char(' ');
        if (c == Char('"'))
            inQuotes = !inQuotes;
        else if (c == Char(' ') && !inQuotes
                 && (collapsed.empty() || collapsed.back() == Char(' ')))
            continue;
        collapsed.push_back(c);
    }

    out.clear();
    out.reserve(collapsed.size());
    for (std::size_t i = 0; i < collapsed.size(); ++i) {
        const Char c = collapsed[i];
        if (c != Char(' ')) {
            out.push_back(c);
            continue;
        }
        std::size_t end = i;
        while (end < collapsed.size() && collapsed[end] == Char(' '))
            ++end;
        const bool beforeEquals = end < collapsed.size() && collapsed[end] == Char('=');
        const bool afterEquals = !out.empty() && out.back() == Char('=');
        if (!beforeEquals && !afterEquals)
            out.append(collapsed, i, end - i);
        i = end - 1;
    }
}

// The text as a string; a view without characters (as of a null string) gives a null one.
inline QString toQString(View<char> text)
{
    return text.data() ? QString::fromLatin1(text.data(), qsizetype(text.size())) : QString();
}

inline QString toQString(View<char16_t> text)
{
    return text.data()
            ? QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()))
            : QString();
}

inline View<char16_t> viewOf(QStringView text) { return {text.utf16(), std::size_t(text.size())}; }

// Whether the string holds exactly these characters.
template<typename Char>
bool equals(const QString &string, View<Char> text)
{
    if (std::size_t(string.size()) != text.size())
        return false;
    const auto *chars = reinterpret_cast<const char16_t *>(string.constData());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (chars[i] != unit(text[i]))
            return false;
    }
    return true;
}

// A hash of the characters that is the same for either kind of text.
template<typename Char>
std::size_t hash(View<Char> text, std::size_t seed = 0xcbf29ce484222325u)
{
    std::size_t h = seed;
    for (const Char c : text)
        h = (h ^ unit(c)) * 0x100000001b3u;
    return h;
}

} // namespace TagText

#endif
