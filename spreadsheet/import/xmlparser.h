// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

typedef struct XML_ParserStruct* XML_Parser;

namespace ss {

class ZipPackage;

// An element or attribute name. With XmlParser::Namespaces::Resolve, `ns` is the namespace URI
// (empty for an unqualified attribute) and `local` the local part: "table:table-cell" in the
// ODF table namespace arrives as {"urn:oasis:names:tc:opendocument:xmlns:table:1.0",
// "table-cell"}. With Namespaces::StripPrefix, `ns` is always empty and `local` is the name
// after its prefix: "x:c" and "c" both arrive as "c" (xlsx files from some writers prefix the
// main namespace; this mode is also the faster one).
struct XmlName {
    std::string_view ns;
    std::string_view local;
};

// The attributes of one start tag, valid during the startElement call only.
class XmlAttributes {
public:
    XmlAttributes(const char** atts, char separator);
    std::size_t size() const { return m_count; }
    XmlName name(std::size_t i) const;
    std::string_view value(std::size_t i) const { return m_atts[2 * i + 1]; }
    // The value of the first attribute with this local name (any namespace), or nullptr.
    const char* find(std::string_view local) const;
    // The same, in the given namespace (Resolve mode).
    const char* find(std::string_view ns, std::string_view local) const;

private:
    const char** m_atts;
    std::size_t m_count = 0;
    char m_separator;
};

// Receives the parse events. Text inside an element may arrive in several pieces.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void startElement(const XmlName& name, const XmlAttributes& attributes) = 0;
    virtual void endElement(const XmlName& name) = 0;
    virtual void characters(std::string_view) {}
};

// A streaming XML parser over expat. Feed it bytes in chunks, then call finish().
//
// Refuses any document type declaration (and with it every entity declaration), so no entity
// expansion can blow up; only the five predefined entities and character references are known.
// Malformed XML or a DTD ends the parse with FileError "<file>: part "<member>" at line N: <what>".
// An exception thrown by the handler stops the parse and passes through unchanged; a handler that
// finds bad content calls fail() for a message in the same form.
class XmlParser {
public:
    enum class Namespaces { Resolve, StripPrefix };

    XmlParser(XmlHandler& handler, std::string file, std::string member,
              Namespaces mode = Namespaces::StripPrefix);
    ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    void feed(std::string_view chunk);
    void finish();
    // The line being parsed (from 1), for the handler's own error messages.
    unsigned long line() const;
    // "<file>: part "<member>" at line N: " + what, as a FileError.
    [[noreturn]] void fail(const std::string& what) const;

    // Parses one member of a package from start to end.
    static void parse(const ZipPackage& package, std::string_view member, XmlHandler& handler,
                      Namespaces mode = Namespaces::StripPrefix);

private:
    void parseBytes(const char* data, std::size_t size, bool last);
    static void onStart(void* self, const char* name, const char** atts);
    static void onEnd(void* self, const char* name);
    static void onText(void* self, const char* s, int len);
    static void onDoctype(void* self, const char*, const char*, const char*, int);
    static void onEntity(void* self, const char*, int, const char*, int, const char*, const char*,
                         const char*, const char*);
    XmlName split(const char* name) const;
    void stop();

    XmlHandler& m_handler;
    std::string m_file;
    std::string m_member;
    Namespaces m_mode;
    XML_Parser m_parser = nullptr;
    std::string m_refusal;
    std::exception_ptr m_pending;
};

} // namespace ss
