#include "document/xml/xmlelement.h"

void CTXmlElement::setName(const QString &name)
{
    m_kind = Named;
    m_name = name;
}

void CTXmlElement::setText(std::unique_ptr<QStringList> lines)
{
    m_kind = Text;
    m_text = std::move(lines);
}

void CTXmlElement::addText(const QString &line)
{
    if (m_kind != Text)
        return;
    if (!m_text)
        m_text = std::make_unique<QStringList>();
    m_text->append(line);
}

bool CTXmlElement::addAttribute(std::unique_ptr<CTXmlAttribute> attribute)
{
    if (!attribute)
        return false;
    if (!m_attributes)
        m_attributes.emplace();
    m_attributes->push_back(std::move(attribute));
    return true;
}

void CTXmlElement::reserveAttributes(int count)
{
    if (count <= 0)
        return;
    if (!m_attributes)
        m_attributes.emplace();
    m_attributes->reserve(size_t(count));
}

void CTXmlElement::setAttributes(std::unique_ptr<CTXmlAttributeList> attributes)
{
    if (attributes)
        m_attributes = std::move(*attributes);
    else
        m_attributes.reset();
}

int CTXmlElement::attributeCount() const { return m_attributes ? int(m_attributes->size()) : -1; }

CTXmlAttribute *CTXmlElement::attribute(int i) const
{
    if (!m_attributes || i < 0 || size_t(i) >= m_attributes->size())
        return nullptr;
    return (*m_attributes)[size_t(i)].get();
}

CTXmlAttribute *CTXmlElement::attribute(const QString &name) const
{
    if (!m_attributes)
        return nullptr;
    for (const auto &a : *m_attributes) {
        if (a->name() == name)
            return a.get();
    }
    return nullptr;
}
