#pragma once
// A fake tax authority for the tests: an HTTPS server on 127.0.0.1 that demands a client
// certificate of the test PKI, checks every request against the official schemas and its
// signature (with the xmllint and xmlsec1 tools, not with the code under test) and answers each
// service from a script.
#include "testkit/servidor.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <mutex>

namespace cavoro::test {

enum class Resposta {
    Padrao,           // the service's success: 100, 135, 102, 107
    Autoriza100,
    Rejeita539,
    Denega110,
    Evento135,
    Evento155,
    Evento573,        // event refused
    Inutiliza102,
    Inutiliza563,     // voiding refused
    Status107,
    Http500,
    XmlMalformado,
    EntidadeExterna,  // a reply carrying an external entity
    Lenta,            // slower than the client's time limit
    OutraNota,        // a real reply of another note (the public sample)
};

class AutoridadeFiscal {
public:
    // `schemas`: the folder holding PL_009 and evento-canc.
    AutoridadeFiscal(const Pki& pki, const QString& schemas, const QString& pastaTrabalho);
    ~AutoridadeFiscal();

    QString base() const;
    // Points the component's endpoint table at this server.
    void redireciona() const;
    // Queues the next answers (any service); an empty queue answers Padrao.
    void roteiro(std::initializer_list<Resposta> r);
    // Problems found in the requests (schema, signature, missing client certificate).
    QStringList problemas() const;
    std::vector<PedidoHttp> pedidos() const;
    int atrasoMs = 3000;
    // The taxpayer's CSCs by identifier ("1" -> the CSC), as the authority keeps them: the QR
    // code's hash of every note is checked against the CSC of the identifier it names.
    QHash<QString, QString> cscs;
    // The refusals answered so far ("629 - Rejeicao: ..."), in order.
    QStringList recusas() const;

private:
    RespostaHttp trata(const PedidoHttp& p);
    void problema(const QString& p);

    QString schemas_, pasta_, caPem_;
    mutable std::mutex mutex_;
    std::deque<Resposta> roteiro_;
    QStringList problemas_, recusas_;
    int sequencia_ = 0;
    std::unique_ptr<ServidorHttp> servidor_;
};

// The authority's value rules for one NFC-e (the NFe element of a batch): "" when the note passes,
// else the refusal as "cStat|xMotivo" (225 a discount outside the layout, 629/630 quantity x unit price, 531/564/537/685/610 totals,
// 464 QR-code hash, 927 items not numbered 1, 2, 3..., 777 NCM, 266 series, 897 numeric code, 973 technical-responsible CNPJ, 391
// card group, 865/866/869 payments and change). Independent of the code under test: its own parsing and arithmetic.
QString regrasDaNota(const QByteArray& nfe, const QHash<QString, QString>& cscs);

// Runs a program with arguments; its exit status (and output in `saida`).
int executa(const QString& programa, const QStringList& args, QString* saida = nullptr);
// Checks a signature with the xmlsec1 tool against the test CA: "" when it verifies.
QString verificaAssinatura(const QString& arquivo, const QString& caPem, const QString& elemento);
// Checks a document with xmllint against a schema file: "" when it validates.
QString validaComXmllint(const QString& arquivo, const QString& xsd);

// The fake authority serving a test's program folder `pasta`: the four services go to it, the
// connection trusts the test CA (its file written into `pasta`, the path in `ca`) and the official
// schemas are linked into Schemas/PL_009_A of `pasta`. `defineConexaoSefaz({})` undoes the
// connection; the authority's destructor undoes the redirection.
std::unique_ptr<AutoridadeFiscal> iniciaAutoridade(const QString& pasta, QString* ca);

}  // namespace cavoro::test
