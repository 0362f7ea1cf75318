/*
 * Checks a byte array against an XML schema that is compiled from a Qt resource, using libxml2
 * functions looked up at run time instead of linked. load fills a table of function pointers once,
 * and a function-local static keeps it. The deleters hand each libxml2 object back to its matching
 * free function through that same table. The schema is parsed once into a second static that every
 * check shares. checkAgainstIofSchema first confirms that both the library and the schema are
 * usable, then installs FirstFault as the error sink for both parsing and validation, so only the
 * first reported fault is kept, and removes the sink before it returns.
 */
#include "IofSchemaCheck.h"

#include "engine/core/LoadedLibrary.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlversion.h>

#include <memory>

namespace registration {

namespace {

// The functions of libxml2 the check calls. The library is loaded by name the first time an entry
// list is checked rather than linked, so that a start-up does not load it.
struct LibXml2
{
    // Each field takes the exact type of the libxml2 declaration, so a resolved pointer has the
    // library's own signature; every libxml2 call in this file goes through these pointers or the
    // deleters.
    decltype(&xmlSchemaNewMemParserCtxt) schemaNewMemParserCtxt;
    decltype(&xmlSchemaParse) schemaParse;
    decltype(&xmlSchemaFreeParserCtxt) schemaFreeParserCtxt;
    decltype(&xmlSchemaFree) schemaFree;
    decltype(&xmlSetStructuredErrorFunc) setStructuredErrorFunc;
    decltype(&xmlReadMemory) readMemory;
    decltype(&xmlFreeDoc) freeDoc;
    decltype(&xmlSchemaNewValidCtxt) schemaNewValidCtxt;
    decltype(&xmlSchemaSetValidStructuredErrors) schemaSetValidStructuredErrors;
    decltype(&xmlSchemaValidateDoc) schemaValidateDoc;
    decltype(&xmlSchemaFreeValidCtxt) schemaFreeValidCtxt;
    QString error; // why the library cannot be used; empty when it can
};

// The soname's number of the interface the program was built against.
constexpr int LibXml2Version = 2;

// Resolves all eleven functions, then asks the library object whether it is usable; callers test
// only error, never the individual pointers.
LibXml2 load()
{
    core::LoadedLibrary library(QStringLiteral("xml2"), LibXml2Version);
    // Value-initialised, so a pointer that a resolve does not fill stays null and error starts
    // empty.
    LibXml2 xml{};
    library.resolve("xmlSchemaNewMemParserCtxt", xml.schemaNewMemParserCtxt);
    library.resolve("xmlSchemaParse", xml.schemaParse);
    library.resolve("xmlSchemaFreeParserCtxt", xml.schemaFreeParserCtxt);
    library.resolve("xmlSchemaFree", xml.schemaFree);
    library.resolve("xmlSetStructuredErrorFunc", xml.setStructuredErrorFunc);
    library.resolve("xmlReadMemory", xml.readMemory);
    library.resolve("xmlFreeDoc", xml.freeDoc);
    library.resolve("xmlSchemaNewValidCtxt", xml.schemaNewValidCtxt);
    library.resolve("xmlSchemaSetValidStructuredErrors", xml.schemaSetValidStructuredErrors);
    library.resolve("xmlSchemaValidateDoc", xml.schemaValidateDoc);
    library.resolve("xmlSchemaFreeValidCtxt", xml.schemaFreeValidCtxt);
    // Computed after every resolve, so the message can cover a failed load or any symbol that was
    // not found.
    xml.error = library.unusable(QStringLiteral("The entry list cannot be checked: libxml2"));
    return xml;
}

// Loaded by the first check, once, and kept.
const LibXml2 &libXml2()
{
    // A function-local static, initialised once even if several threads call at the same time; a
    // failed load is kept too, so later checks repeat its error without trying again.
    static const LibXml2 loaded = load();
    return loaded;
}

struct SchemaDeleter
{
    // Each deleter frees only objects that were created through libXml2(), so the table is already
    // loaded when a deleter runs.
    void operator()(xmlSchema *schema) const { libXml2().schemaFree(schema); }
};
struct DocumentDeleter
{
    void operator()(xmlDoc *document) const { libXml2().freeDoc(document); }
};
struct ValidationDeleter
{
    void operator()(xmlSchemaValidCtxt *context) const { libXml2().schemaFreeValidCtxt(context); }
};
struct ParserDeleter
{
    void operator()(xmlSchemaParserCtxt *context) const { libXml2().schemaFreeParserCtxt(context); }
};

// The library's reports of a fault: a const pointer from version 2.12 on.
#if LIBXML_VERSION >= 21200
using Fault = const xmlError *;
#else
using Fault = xmlError *;
#endif

// The first fault reported, with its line; later ones only follow from it.
struct FirstFault
{
    QString text;

    static void take(void *into, Fault fault)
    {
        auto *first = static_cast<FirstFault *>(into);
        if (!first->text.isEmpty() || !fault)
            return;
        const QString message = QString::fromUtf8(fault->message ? fault->message : "unknown fault").trimmed();
        first->text = fault->line > 0 ? QStringLiteral("Line %1: %2").arg(fault->line).arg(message) : message;
    }
};

const xmlSchema *iofSchema()
{
    // A null result, whether from a missing resource or a schema that fails to parse, is also kept
    // for the life of the program, so every later check reports it.
    static const std::unique_ptr<xmlSchema, SchemaDeleter> schema = [] {
        QFile file(QStringLiteral(":/iof/IOF.xsd"));
        if (!file.open(QIODevice::ReadOnly))
            return std::unique_ptr<xmlSchema, SchemaDeleter>();
        const QByteArray bytes = file.readAll();
        const LibXml2 &xml = libXml2();
        std::unique_ptr<xmlSchemaParserCtxt, ParserDeleter> parser(
            xml.schemaNewMemParserCtxt(bytes.constData(), int(bytes.size())));
        // The parser context is freed when the lambda returns; the parsed schema does not depend
        // on it and stays.
        return std::unique_ptr<xmlSchema, SchemaDeleter>(parser ? xml.schemaParse(parser.get()) : nullptr);
    }();
    return schema.get();
}

} // namespace

bool checkAgainstIofSchema(const QByteArray &document, QString &error)
{
    const LibXml2 &xml = libXml2();
    // Returns before any pointer is used, since the pointers may be null whenever error is set.
    if (!xml.error.isEmpty()) {
        error = xml.error;
        return false;
    }
    const xmlSchema *schema = iofSchema();
    if (!schema) {
        error = QStringLiteral("The IOF schema built into the program cannot be read");
        return false;
    }
    FirstFault fault;
    // Installed before the document is read, so faults raised by readMemory reach the same
    // FirstFault as the validation faults.
    xml.setStructuredErrorFunc(&fault, &FirstFault::take);
    const std::unique_ptr<xmlDoc, DocumentDeleter> parsed(
        xml.readMemory(document.constData(), int(document.size()), "entries.xml", nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
    bool valid = false;
    if (parsed) {
        const std::unique_ptr<xmlSchemaValidCtxt, ValidationDeleter> validation(
            xml.schemaNewValidCtxt(const_cast<xmlSchema *>(schema)));
        xml.schemaSetValidStructuredErrors(validation.get(), &FirstFault::take, &fault);
        // xmlSchemaValidateDoc returns 0 for a valid document, a positive code for a schema fault
        // and -1 for an internal error; only 0 counts as valid.
        valid = xml.schemaValidateDoc(validation.get(), parsed.get()) == 0;
    }
    // The handler points at a local that is about to go out of scope; clearing it stops later
    // libxml2 use from writing into that dead object.
    xml.setStructuredErrorFunc(nullptr, nullptr);
    if (!valid)
        error = fault.text.isEmpty() ? QStringLiteral("The file is not XML") : fault.text;
    return valid;
}

} // namespace registration
