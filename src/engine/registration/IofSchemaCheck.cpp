#include "IofSchemaCheck.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlversion.h>

#include <memory>

namespace registration {

namespace {

struct SchemaDeleter
{
    void operator()(xmlSchema *schema) const { xmlSchemaFree(schema); }
};
struct DocumentDeleter
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
struct ValidationDeleter
{
    void operator()(xmlSchemaValidCtxt *context) const { xmlSchemaFreeValidCtxt(context); }
};
struct ParserDeleter
{
    void operator()(xmlSchemaParserCtxt *context) const { xmlSchemaFreeParserCtxt(context); }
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
    static const std::unique_ptr<xmlSchema, SchemaDeleter> schema = [] {
        QFile file(QStringLiteral(":/iof/IOF.xsd"));
        if (!file.open(QIODevice::ReadOnly))
            return std::unique_ptr<xmlSchema, SchemaDeleter>();
        const QByteArray bytes = file.readAll();
        std::unique_ptr<xmlSchemaParserCtxt, ParserDeleter> parser(
            xmlSchemaNewMemParserCtxt(bytes.constData(), int(bytes.size())));
        return std::unique_ptr<xmlSchema, SchemaDeleter>(parser ? xmlSchemaParse(parser.get()) : nullptr);
    }();
    return schema.get();
}

} // namespace

bool checkAgainstIofSchema(const QByteArray &document, QString &error)
{
    const xmlSchema *schema = iofSchema();
    if (!schema) {
        error = QStringLiteral("The IOF schema built into the program cannot be read");
        return false;
    }
    FirstFault fault;
    xmlSetStructuredErrorFunc(&fault, &FirstFault::take);
    const std::unique_ptr<xmlDoc, DocumentDeleter> parsed(
        xmlReadMemory(document.constData(), int(document.size()), "entries.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
    bool valid = false;
    if (parsed) {
        const std::unique_ptr<xmlSchemaValidCtxt, ValidationDeleter> validation(
            xmlSchemaNewValidCtxt(const_cast<xmlSchema *>(schema)));
        xmlSchemaSetValidStructuredErrors(validation.get(), &FirstFault::take, &fault);
        valid = xmlSchemaValidateDoc(validation.get(), parsed.get()) == 0;
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!valid)
        error = fault.text.isEmpty() ? QStringLiteral("The file is not XML") : fault.text;
    return valid;
}

} // namespace registration
