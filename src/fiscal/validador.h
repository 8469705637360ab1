#pragma once
// Schema validator of the NF-e component: libxml2 against the official schemas of a folder.
// Each schema file is compiled once per run. On a failure every error is written over the log
// file as "line N: message".
#include <QString>
#include <QStringList>

namespace cavoro::nfe {

class ValidadorNFe {
public:
    // Kinds: 0 a note (NFe), 1 a batch (enviNFe); any other kind takes the schema from the
    // document's root (nfeProc, envEvento, evento, procEventoNFe, inutNFe, ProcInutNFe,
    // consStatServ). `reservado` is kept for the callers.
    bool valida(const QString& arquivo, const QString& pastaSchemas, const QString& arquivoLog, int tipo,
                int reservado = 3);
    // The same on bytes in memory (no log file written when `arquivoLog` is empty).
    bool validaXml(const QByteArray& xml, const QString& pastaSchemas, const QString& arquivoLog, int tipo);
    QStringList erros() const { return erros_; }
    QString erro() const { return erros_.join(u'\n'); }

private:
    bool falha(const QString& arquivoLog, const QStringList& erros);
    QStringList erros_;
};

// Schema file of a root element ("" when none is known).
QString schemaDoDocumento(const QString& raiz);

}  // namespace cavoro::nfe
