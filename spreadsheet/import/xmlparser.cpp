// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/xmlparser.h"

#include "spreadsheet/import/zippackage.h"
#include "spreadsheet/model/types.h"

#include <expat.h>

#include <climits>
#include <cstring>

namespace ss {

namespace {
// Expat joins namespace URI and local name with this character; it can appear in neither.
constexpr char kSeparator = ' ';
} // namespace

// atts is expat's array of name and value pairs ended by a null name; the loop counts the pairs.
XmlAttributes::XmlAttributes(const char** atts, char separator)
    : m_atts(atts)
    , m_separator(separator)
{
    while (m_atts[2 * m_count])
        ++m_count;
}

XmlName XmlAttributes::name(std::size_t i) const
{
    // In Resolve mode expat hands a prefixed attribute as URI, separator, local name, while an
    // unprefixed one has no separator and gets an empty namespace. Otherwise only the text after
    // the last colon is kept, so "r:id" becomes "id".
    std::string_view n = m_atts[2 * i];
    if (m_separator) {
        const auto p = n.rfind(m_separator);
        if (p != std::string_view::npos)
            return {n.substr(0, p), n.substr(p + 1)};
        return {{}, n};
    }
    const auto p = n.rfind(':');
    return {{}, p == std::string_view::npos ? n : n.substr(p + 1)};
}

const char* XmlAttributes::find(std::string_view local) const
{
    // A linear scan in which the first match wins, so a repeated local name in two namespaces
    // returns the earlier one.
    for (std::size_t i = 0; i < m_count; ++i) {
        if (name(i).local == local)
            return m_atts[2 * i + 1];
    }
    return nullptr;
}

const char* XmlAttributes::find(std::string_view ns, std::string_view local) const
{
    for (std::size_t i = 0; i < m_count; ++i) {
        const XmlName n = name(i);
        if (n.local == local && n.ns == ns)
            return m_atts[2 * i + 1];
    }
    return nullptr;
}

XmlParser::XmlParser(XmlHandler& handler, std::string file, std::string member, Namespaces mode)
    : m_handler(handler)
    , m_file(std::move(file))
    , m_member(std::move(member))
    , m_mode(mode)
{
    // The namespace-aware parser joins URI and local name with kSeparator; split and XmlAttributes
    // must use the same mode to take names apart.
    m_parser = mode == Namespaces::Resolve ? XML_ParserCreateNS(nullptr, kSeparator)
                                           : XML_ParserCreate(nullptr);
    if (!m_parser)
        throw FileError(m_file + ": out of memory while reading \"" + m_member + "\"");
    // The static callbacks get this pointer back as their first argument.
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &XmlParser::onStart, &XmlParser::onEnd);
    XML_SetCharacterDataHandler(m_parser, &XmlParser::onText);
    // DTD and entity declarations are caught by these handlers, and parameter entities are never
    // read.
    XML_SetStartDoctypeDeclHandler(m_parser, &XmlParser::onDoctype);
    XML_SetEntityDeclHandler(m_parser, &XmlParser::onEntity);
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlParser::~XmlParser()
{
    XML_ParserFree(m_parser);
}

XmlName XmlParser::split(const char* name) const
{
    std::string_view n = name;
    if (m_mode == Namespaces::Resolve) {
        const auto p = n.rfind(kSeparator);
        if (p != std::string_view::npos)
            return {n.substr(0, p), n.substr(p + 1)};
        return {{}, n};
    }
    const auto p = n.rfind(':');
    return {{}, p == std::string_view::npos ? n : n.substr(p + 1)};
}

void XmlParser::stop()
{
    // XML_FALSE makes the stop final; XML_Parse then returns an error status, which parseBytes
    // must not report before the stored cause.
    XML_StopParser(m_parser, XML_FALSE);
}

// Expat calls back through C frames; exceptions must not cross them. A handler's exception is
// kept, the parse stopped, and the exception thrown again once expat has returned.
void XmlParser::onStart(void* self, const char* name, const char** atts)
{
    auto* p = static_cast<XmlParser*>(self);
    try {
        const XmlAttributes attributes(atts, p->m_mode == Namespaces::Resolve ? kSeparator : '\0');
        p->m_handler.startElement(p->split(name), attributes);
    } catch (...) {
        p->m_pending = std::current_exception();
        p->stop();
    }
}

void XmlParser::onEnd(void* self, const char* name)
{
    auto* p = static_cast<XmlParser*>(self);
    try {
        p->m_handler.endElement(p->split(name));
    } catch (...) {
        p->m_pending = std::current_exception();
        p->stop();
    }
}

void XmlParser::onText(void* self, const char* s, int len)
{
    auto* p = static_cast<XmlParser*>(self);
    try {
        p->m_handler.characters(std::string_view(s, std::size_t(len)));
    } catch (...) {
        p->m_pending = std::current_exception();
        p->stop();
    }
}

void XmlParser::onDoctype(void* self, const char*, const char*, const char*, int)
{
    auto* p = static_cast<XmlParser*>(self);
    // Recorded rather than thrown, because throwing here would cross expat's C frames.
    p->m_refusal = "a document type declaration (DTD) is not allowed in a workbook part";
    p->stop();
}

void XmlParser::onEntity(void* self, const char*, int, const char*, int, const char*, const char*,
                         const char*, const char*)
{
    auto* p = static_cast<XmlParser*>(self);
    p->m_refusal = "an entity declaration is not allowed in a workbook part";
    p->stop();
}

unsigned long XmlParser::line() const
{
    return XML_GetCurrentLineNumber(m_parser);
}

void XmlParser::fail(const std::string& what) const
{
    throw FileError(m_file + ": part \"" + m_member + "\" at line " + std::to_string(line()) + ": "
                    + what);
}

// XML_Parse takes an int length, so large inputs go in pieces of at most INT_MAX / 2. Only the
// piece that ends the input is marked final.
void XmlParser::parseBytes(const char* data, std::size_t size, bool last)
{
    do {
        const int n = size > std::size_t(INT_MAX / 2) ? INT_MAX / 2 : int(size);
        const bool final = last && std::size_t(n) == size;
        const XML_Status status = XML_Parse(m_parser, data, n, final);
        // The handler's exception and a refusal are checked before the status, since either one
        // also makes the status an error.
        if (m_pending)
            std::rethrow_exception(m_pending);
        if (!m_refusal.empty())
            fail(m_refusal);
        if (status != XML_STATUS_OK)
            fail(std::string("not well-formed XML (") + XML_ErrorString(XML_GetErrorCode(m_parser))
                 + ")");
        data += n;
        size -= std::size_t(n);
    } while (size > 0);
}

void XmlParser::feed(std::string_view chunk)
{
    if (!chunk.empty())
        parseBytes(chunk.data(), chunk.size(), false);
}

void XmlParser::finish()
{
    // An empty final call runs the loop once with n = 0 and final set, so expat reports unclosed
    // elements or a truncated document.
    parseBytes("", 0, true);
}

void XmlParser::parse(const ZipPackage& package, std::string_view member, XmlHandler& handler,
                      Namespaces mode)
{
    // The parser lives for this call only, and the handler sees every event before finish returns.
    XmlParser parser(handler, package.name(), std::string(member), mode);
    package.read(member, [&](std::string_view chunk) { parser.feed(chunk); });
    parser.finish();
}

} // namespace ss
