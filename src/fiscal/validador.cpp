/*
 * Validates NF-e documents against the XSD schema that belongs to their root element. A file is
 * read into memory and takes the same path as XML already in memory: parse, check the root, find
 * the schema, validate. Compiled schemas are shared between calls through a cache guarded by a
 * mutex, while each validation has its own context. A failure leaves its messages in `erros_` and,
 * if a log path was given, in the log file.
 */
#include "fiscal/validador.h"

#include "common/programfolder.h"
#include "fiscal/nfe_comum.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <memory>
#include <mutex>

namespace cavoro::nfe {

namespace {

std::mutex cacheMutex;
// Keyed by the schema's full path, so the same file name in two folders gives two entries. Entries
// are not freed or replaced: a schema file changed on disk is not reread in the same run.
QHash<QString, xmlSchemaPtr>& cache() {
    static QHash<QString, xmlSchemaPtr> h;
    return h;
}

// libxml2 calls this once per error, with the list as user data. Its messages end in a line break,
// hence the trim. The text is inserted after the line number, so a "%1" inside it is left alone.
void juntaErro(void* dados, const xmlError* e) {
    auto* lista = static_cast<QStringList*>(dados);
    QString msg = QString::fromUtf8(e->message ? e->message : "").trimmed();
    lista->append(QStringLiteral("line %1: %2").arg(e->line).arg(msg));
}

// The compiled schema of a file, compiled on first use.
xmlSchemaPtr schema(const QString& caminho, QStringList* erros) {
    // Held through the compilation too, so two threads asking for the same new schema don't both
    // compile it.
    std::lock_guard l(cacheMutex);
    if (xmlSchemaPtr s = cache().value(caminho)) return s;
    QStringList locais;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(QFile::encodeName(caminho).constData());
    xmlSchemaSetParserStructuredErrors(pc, reinterpret_cast<xmlStructuredErrorFunc>(juntaErro), &locais);
    xmlSchemaPtr s = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    // A failed compilation is not cached, so the next call tries again. The summary line goes
    // before the parser's own messages.
    if (!s) {
        erros->append(QStringLiteral("line 0: schema %1 could not be compiled").arg(caminho));
        erros->append(locais);
        return nullptr;
    }
    cache().insert(caminho, s);
    return s;
}

}  // namespace

QString schemaDoDocumento(const QString& raiz) {
    static const QHash<QString, QString> mapa = {
        {QStringLiteral("NFe"), QStringLiteral("nfe_v4.00.xsd")},
        {QStringLiteral("enviNFe"), QStringLiteral("enviNFe_v4.00.xsd")},
        {QStringLiteral("nfeProc"), QStringLiteral("procNFe_v4.00.xsd")},
        {QStringLiteral("inutNFe"), QStringLiteral("inutNFe_v4.00.xsd")},
        {QStringLiteral("ProcInutNFe"), QStringLiteral("procInutNFe_v4.00.xsd")},
        {QStringLiteral("consStatServ"), QStringLiteral("consStatServ_v4.00.xsd")},
        {QStringLiteral("retEnviNFe"), QStringLiteral("retEnviNFe_v4.00.xsd")},
        {QStringLiteral("retConsStatServ"), QStringLiteral("retConsStatServ_v4.00.xsd")},
        {QStringLiteral("retInutNFe"), QStringLiteral("retInutNFe_v4.00.xsd")},
        {QStringLiteral("envEvento"), QStringLiteral("envEventoCancNFe_v1.00.xsd")},
        {QStringLiteral("evento"), QStringLiteral("eventoCancNFe_v1.00.xsd")},
        {QStringLiteral("procEventoNFe"), QStringLiteral("procEventoCancNFe_v1.00.xsd")},
        {QStringLiteral("retEnvEvento"), QStringLiteral("retEnvEventoCancNFe_v1.00.xsd")},
    };
    // An unmapped root gives an empty string, which `validaXml` reports as a schema not found.
    return mapa.value(raiz);
}

// Returns false in every case, so callers can end with `return falha(...)`.
bool ValidadorNFe::falha(const QString& arquivoLog, const QStringList& erros) {
    erros_ = erros;
    if (!arquivoLog.isEmpty()) {
        QString e;
        gravaArquivo(local(arquivoLog), (erros.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), &e);
    }
    return false;
}

// A blank or unreadable path fails here, before any parsing.
bool ValidadorNFe::valida(const QString& arquivo, const QString& pastaSchemas, const QString& arquivoLog, int tipo,
                          int) {
    erros_.clear();
    QFile f(local(arquivo));
    if (arquivo.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly))
        return falha(arquivoLog, {QStringLiteral("line 0: arquivo XML não encontrado: \"%1\"").arg(arquivo)});
    return validaXml(f.readAll(), pastaSchemas, arquivoLog, tipo);
}

bool ValidadorNFe::validaXml(const QByteArray& xml, const QString& pastaSchemas, const QString& arquivoLog,
                             int tipo) {
    iniciaBibliotecas();
    erros_.clear();
    QStringList erros;
    // NONET keeps the parser off the network; the other two flags stop libxml2 printing errors,
    // which are fetched below with `xmlGetLastError`.
    xmlDoc* bruto = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(bruto, xmlFreeDoc);
    if (!doc) {
        const xmlError* e = xmlGetLastError();
        return falha(arquivoLog, {QStringLiteral("line %1: %2").arg(e ? e->line : 0)
                                      .arg(QString::fromUtf8(e && e->message ? e->message : "XML mal formado").trimmed())});
    }
    // `intSubset` is set when the document carries a DOCTYPE; such a document is refused before
    // its schema is looked up.
    if (doc->intSubset) return falha(arquivoLog, {QStringLiteral("line 1: declaração de tipo (DOCTYPE) não aceita")});
    const QString raiz = QString::fromUtf8(reinterpret_cast<const char*>(xmlDocGetRootElement(doc.get())->name));
    // `tipo` 0 demands NFe and 1 demands enviNFe; other values accept any root the map knows. With
    // `tipo` 1 and root NFe the message is "o documento NFe não é um lote (enviNFe)".
    if ((tipo == 0 && raiz != u"NFe") || (tipo == 1 && raiz != u"enviNFe"))
        return falha(arquivoLog, {QStringLiteral("line 1: o documento %1 não é %2").arg(raiz, tipo == 0 ? QStringLiteral("uma NF-e (NFe)") : QStringLiteral("um lote (enviNFe)"))});
    const QString nome = schemaDoDocumento(raiz);
    const QString caminhoSchema = resolveEm(local(pastaSchemas), nome);
    if (nome.isEmpty() || !QFileInfo::exists(caminhoSchema))
        return falha(arquivoLog, {QStringLiteral("line 0: schema não encontrado para %1 em %2").arg(raiz, pastaSchemas)});
    xmlSchemaPtr s = schema(caminhoSchema, &erros);
    if (!s) return falha(arquivoLog, erros);
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
    xmlSchemaSetValidStructuredErrors(vc, reinterpret_cast<xmlStructuredErrorFunc>(juntaErro), &erros);
    const int r = xmlSchemaValidateDoc(vc, doc.get());
    xmlSchemaFreeValidCtxt(vc);
    // Zero means valid; a positive result is a validation error and -1 an internal one. The latter
    // may come without a message, so one is added to keep a failure from having an empty list.
    if (r != 0) {
        if (erros.isEmpty()) erros.append(QStringLiteral("line 0: documento não confere com o schema %1").arg(nome));
        return falha(arquivoLog, erros);
    }
    return true;
}

}  // namespace cavoro::nfe
