/*
 * Carries out four exchanges with the tax authority: sending a batch of notes, cancelling a note,
 * voiding a range of numbers and asking for the service status. Each checks its arguments, loads
 * the certificate, posts through chamaServico and reads the reply into the object's fields;
 * cancelling and voiding also sign their XML and validate it against the schemas. Cancelling takes
 * two steps on one object, prepara and then envia with the text it made. For the batch, the
 * cancellation and the status, true means that the authority answered, so the status must be read
 * too; inutiliza returns true only on acceptance.
 */
#include "fiscal/servicos.h"

#include "common/ui/procedures.h"
#include "common/programfolder.h"
#include "fiscal/assinador.h"
#include "fiscal/certificado.h"
#include "fiscal/nfe_comum.h"
#include "fiscal/sefaz.h"
#include "fiscal/validador.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <libxml/tree.h>
#include <memory>

namespace cavoro::nfe {

namespace {

QString comStatus(const QString& cStat, const QString& xMotivo) {
    return cStat.isEmpty() ? xMotivo : cStat + QStringLiteral(" - ") + xMotivo;
}

// toHtmlEscaped replaces the angle brackets, the ampersand and the double quote with entities that
// XML knows too, so the result fits in element text and in double-quoted attributes.
QByteArray escapa(const QString& t) {
    return t.toHtmlEscaped().toUtf8();
}

// 100 is a note authorised in time, 150 one authorised late; a note with another status gets no
// protocol in TransmissorNFe::envia.
bool autorizado(const QString& cStat) {
    return cStat == u"100" || cStat == u"150";
}

// The state and environment every service is called for; false with the error set.
bool confereUfAmbiente(int uf, int ambiente, QString* erro) {
    if (siglaUF(uf).isEmpty()) {
        *erro = erroUF(uf);
        return false;
    }
    if (ambiente != 1 && ambiente != 2) {
        *erro = QStringLiteral("Ambiente da NFC-e inválido: use Produção ou Homologação.");
        return false;
    }
    return true;
}

// The cancellation event against its schema (errors into the log); false with the error set.
bool validaEvento(const QByteArray& env, const QString& pastaSchemas, const QString& arquivoLog, QString* erro) {
    // prepara validates with this before handing the text out and envia again before sending,
    // because the text passes through the caller in between.
    ValidadorNFe v;
    if (v.validaXml(env, pastaSchemas, arquivoLog, -1)) return true;
    *erro = QStringLiteral("O evento de cancelamento não passou na validação. Veja o arquivo ErroLog.txt.");
    return false;
}

// The certificate the call signs and connects with (an A1 file is read once per run and kept);
// nullptr with the error set.
std::shared_ptr<const Certificado> carregaCertificado(int tipo, const QString& arquivo, const QString& senha, QString* erro) {
    return Certificado::emUso(tipo, arquivo, senha, erro);
}

// Sends `mensagem` to the service and gives the reply element `retorno` of the answer (owned by
// `c`), or nullptr with the error set (transport failure, time limit, an answer without it).
xmlNode* chamaServico(ChamadaSefaz& c, int uf, int ambiente, Servico s, const QByteArray& mensagem,
                      const Certificado& cert, const char* retorno, QString* erro) {
    chamaSefaz(c, uf, ambiente, s, mensagem, cert);
    if (!c.ok) {
        *erro = c.erro;
        return nullptr;
    }
    // The search goes by local name at any depth, so it passes through the SOAP Envelope and Body.
    // The node found belongs to the tree in c and dies with it, so callers must keep c alive while
    // they read the reply.
    xmlNode* r = achaElemento(xmlDocGetRootElement(c.resposta), retorno);
    if (!r) *erro = QStringLiteral("A SEFAZ respondeu sem o retorno esperado (%1).").arg(QString::fromLatin1(retorno));
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
bool TransmissorNFe::envia(int codigoUF, int ambiente, int tipoCertificado, const QString& arquivoCertificado,
                           const QString& senha, const QString&, const QString& arquivoLote, bool) {
    *this = TransmissorNFe();
    QFile f(local(arquivoLote));
    if (arquivoLote.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        erro_ = QStringLiteral("Arquivo do lote não encontrado: %1").arg(arquivoLote);
        return false;
    }
    // These bytes are the ones sent; the parsed tree serves only to check the file and find its
    // key. Sending a reserialised tree could change bytes the signature covers.
    const QByteArray lote = f.readAll();
    QString e;
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> docLote(leXmlSeguro(lote, &e), xmlFreeDoc);
    xmlNode* raiz = docLote ? xmlDocGetRootElement(docLote.get()) : nullptr;
    xmlNode* infNFe = raiz ? achaElemento(raiz, "infNFe") : nullptr;
    if (!raiz || !xmlStrEqual(raiz->name, BAD_CAST "enviNFe") || !infNFe) {
        erro_ = QStringLiteral("O arquivo %1 não é um lote de NF-e.").arg(arquivoLote);
        return false;
    }
    QString chaveLote;
    // Id is "NFe" followed by the 44 digits, so mid(3) leaves the key. xmlGetProp returns a copy
    // that must be released with xmlFree. Without an Id, chaveLote stays empty and a reply that
    // names a key is refused below.
    if (xmlChar* id = xmlGetProp(infNFe, BAD_CAST "Id")) {
        chaveLote = QString::fromLatin1(reinterpret_cast<const char*>(id)).mid(3);
        xmlFree(id);
    }
    // Only the state is checked here; an environment other than 1 or 2 is caught by chamaSefaz,
    // which gets no address for it.
    if (siglaUF(codigoUF).isEmpty()) {
        erro_ = erroUF(codigoUF);
        return false;
    }
    const std::shared_ptr<const Certificado> certificado = carregaCertificado(tipoCertificado, arquivoCertificado, senha, &erro_);
    if (!certificado) return false;
    const Certificado& cert = *certificado;
    ChamadaSefaz c;
    xmlNode* ret = chamaServico(c, codigoUF, ambiente, Servico::Autorizacao, lote, cert, "retEnviNFe", &erro_);
    if (!ret) return false;
    verAplic_ = textoDe(ret, "verAplic");
    xmlNode* prot = achaElemento(ret, "protNFe");
    if (!prot) {
        // The batch itself was refused (or only received): its status and reason.
        cStat_ = textoDe(ret, "cStat");
        motivo_ = comStatus(cStat_, textoDe(ret, "xMotivo"));
        dhRecbto_ = textoDe(ret, "dhRecbto");
        chave_ = chaveLote;
        // True although no note was judged: cStat_ tells what became of the batch, and no protocol
        // is filled in.
        return true;
    }
    xmlNode* inf = achaElemento(prot, "infProt");
    cStat_ = textoDe(inf, "cStat");
    motivo_ = comStatus(cStat_, textoDe(inf, "xMotivo"));
    chave_ = textoDe(inf, "chNFe");
    dhRecbto_ = textoDe(inf, "dhRecbto");
    digVal_ = textoDe(inf, "digVal");
    nProt_ = textoDe(inf, "nProt");
    // A reply about another note must not be credited to this one, so it ends here, before any
    // protocol is kept.
    if (chave_ != chaveLote) {
        erro_ = QStringLiteral("A resposta da SEFAZ é de outra nota (chave %1).").arg(chave_);
        return false;
    }
    protNFe_ = serializaNo(c.resposta, prot);
    // protocolo_ is filled for an authorised note only, whereas nProt_ takes whatever the reply
    // carried. For a refused note guardaProtocolo gets empty bytes, so that the refusal is not
    // kept as the proof for an authorised document.
    if (autorizado(cStat_) && !nProt_.isEmpty()) {
        protocolo_ = nProt_;
        guardaProtocolo(chave_, protNFe_);
    } else {
        guardaProtocolo(chave_, {});
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
bool CanceladorNFe::prepara(const QString& pastaSaida, const QString& pastaSchemas, const QString& arquivoLog,
                            qint64 lote, int ambiente, int tipoCertificado, const QString& arquivoCertificado,
                            const QString& senha, const QString&) {
    // preparado_ is set again only at the very end, so after a failure it is empty and an earlier
    // event cannot be taken for the new one.
    preparado_.clear();
    erro_.clear();
    // Kept for envia, which has no folder argument of its own and files the registered event here.
    pastaSaida_ = local(pastaSaida);
    const int uf = cOrgao.trimmed().toInt();
    if (!confereUfAmbiente(uf, ambiente, &erro_)) return false;
    // Whatever follows the 44th character is dropped; then soDigitos must leave the rest
    // unchanged, so 44 characters with one letter among them fail.
    const QString chave = chNFe.trimmed().left(44);
    if (chave.size() != 44 || soDigitos(chave) != chave) {
        erro_ = QStringLiteral("Chave da NFC-e inválida: \"%1\".").arg(chNFe);
        return false;
    }
    // Measured after textoXml has cut the blanks at the ends and before escaping, so padding does
    // not count: "  erro  " has 4 characters and is refused. A text over 255 is shortened, not
    // refused.
    const QString justificativa = textoXml(xJust, 255);
    if (justificativa.size() < 15) {
        erro_ = QStringLiteral("O motivo do cancelamento precisa ter no mínimo 15 caracteres.");
        return false;
    }
    const std::shared_ptr<const Certificado> certificado = carregaCertificado(tipoCertificado, arquivoCertificado, senha, &erro_);
    if (!certificado) return false;
    const Certificado& cert = *certificado;
    const QString tipo = tpEvento.trimmed().isEmpty() ? QStringLiteral("110111") : tpEvento.trimmed();
    const int seq = nSeqEvento.trimmed().isEmpty() ? 1 : nSeqEvento.trimmed().toInt();
    const QString versao = verEvento.trimmed().isEmpty() ? QStringLiteral("1.00") : verEvento.trimmed();
    // For type 110111 and sequence 1 this is "ID110111", the 44 digits and "01", 54 characters.
    // The same tipo, chave and seq go into the elements below, so Id and content agree.
    const QByteArray id = "ID" + tipo.toLatin1() + chave.toLatin1() + QByteArray::number(seq).rightJustified(2, '0');
    const QByteArray evento =
        "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + escapa(versao) + "\"><infEvento Id=\"" + id +
        "\"><cOrgao>" + QByteArray::number(uf) + "</cOrgao><tpAmb>" + QByteArray::number(ambiente) + "</tpAmb><CNPJ>" +
        soDigitos(CNPJ).toLatin1() + "</CNPJ><chNFe>" + chave.toLatin1() + "</chNFe><dhEvento>" + escapa(dhEvento.trimmed()) +
        "</dhEvento><tpEvento>" + escapa(tipo) + "</tpEvento><nSeqEvento>" + QByteArray::number(seq) +
        "</nSeqEvento><verEvento>" + escapa(versao) + "</verEvento><detEvento versao=\"" + escapa(versao) +
        "\"><descEvento>Cancelamento</descEvento><nProt>" + soDigitos(nProt).toLatin1() + "</nProt><xJust>" +
        escapa(justificativa) + "</xJust></detEvento></infEvento></evento>";
    AssinadorNFe a;
    const QByteArray assinado = a.assinaXml(evento, cert);
    if (assinado.isEmpty()) {
        erro_ = a.erro();
        return false;
    }
    // The evento was signed on its own and is placed in envEvento as written. Its declaration
    // goes, since one may not stand inside a document.
    const QByteArray env = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
                           escapa(versao) + "\"><idLote>" + QByteArray::number(lote) + "</idLote>" + semDeclaracao(assinado) +
                           "</envEvento>";
    if (!validaEvento(env, pastaSchemas, arquivoLog, &erro_)) return false;
    preparado_ = QString::fromUtf8(env);
    return true;
}

bool CanceladorNFe::envia(const QString& evento, const QString& pastaSchemas, const QString& arquivoLog, qint64,
                          int ambiente, int tipoCertificado, const QString& arquivoCertificado, const QString& senha,
                          const QString&, bool) {
    erro_.clear();
    cStat_.clear();
    motivo_.clear();
    protocolo_.clear();
    registrado_.clear();
    const QByteArray env = evento.toUtf8();
    if (!validaEvento(env, pastaSchemas, arquivoLog, &erro_)) return false;
    QString e;
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(leXmlSeguro(env, &e), xmlFreeDoc);
    xmlNode* ev = doc ? achaElemento(xmlDocGetRootElement(doc.get()), "evento") : nullptr;
    if (!ev) {
        erro_ = QStringLiteral("Evento de cancelamento inválido.");
        return false;
    }
    // State and key are read from the event itself, so the call goes to the authority the signed
    // event names; the environment comes as an argument.
    const int uf = textoDe(ev, "cOrgao").toInt();
    const QString chave = textoDe(ev, "chNFe");
    const std::shared_ptr<const Certificado> certificado = carregaCertificado(tipoCertificado, arquivoCertificado, senha, &erro_);
    if (!certificado) return false;
    const Certificado& cert = *certificado;
    ChamadaSefaz c;
    xmlNode* ret = chamaServico(c, uf, ambiente, Servico::RecepcaoEvento, env, cert, "retEnvEvento", &erro_);
    if (!ret) return false;
    xmlNode* retEv = achaElemento(ret, "retEvento");
    // Without a retEvento there is no answer for the event itself, so the status is read from the
    // outer element.
    xmlNode* inf = retEv ? achaElemento(retEv, "infEvento") : ret;
    cStat_ = textoDe(inf, "cStat");
    motivo_ = comStatus(cStat_, textoDe(inf, "xMotivo"));
    // 135 and 155 are registered cancellations, in time and late. retEv is required as well, so a
    // batch-level status cannot pass for one. Other statuses skip this block and still return
    // true, with protocolo_ and registrado_ empty.
    if (retEv && (cStat_ == u"135" || cStat_ == u"155")) {
        if (textoDe(inf, "chNFe") != chave) {
            erro_ = QStringLiteral("A resposta da SEFAZ é de outra nota (chave %1).").arg(textoDe(inf, "chNFe"));
            // The status held here is a success that belongs to another note; a caller looking at
            // it alone would take this note for cancelled.
            cStat_.clear();
            return false;
        }
        protocolo_ = textoDe(inf, "nProt");
        if (!pastaSaida_.isEmpty()) {
            const QByteArray proc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">" +
                                    serializaNo(doc.get(), ev) + serializaNo(c.resposta, retEv) + "</procEventoNFe>";
            QDir().mkpath(pastaSaida_);
            const QString nome = QDir(pastaSaida_).filePath(chave + QStringLiteral("_110111_01-procEventoNFe.xml"));
            // registrado_ names the file only if it was written. A failed write does not turn the
            // result to false, because the cancellation already stands at the authority.
            if (gravaArquivo(nome, proc, &e)) registrado_ = nome;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
bool InutilizadorNFe::inutiliza(const QString& pastaTrabalho, int codigoUF, const QString& cnpj, const QString& ano,
                                const QString& modelo, const QString& serie, const QString& primeiro,
                                const QString& ultimo, const QString& justificativa, int ambiente, int tipoCertificado,
                                const QString& arquivoCertificado, const QString& senha, const QString&, bool) {
    resultado_.clear();
    erro_.clear();
    protocolo_.clear();
    if (!confereUfAmbiente(codigoUF, ambiente, &erro_)) return false;
    const QString doc = soDigitos(cnpj);
    if (doc.size() != 14) {
        erro_ = QStringLiteral("CNPJ do emitente inválido: \"%1\".").arg(cnpj);
        return false;
    }
    bool ok1 = false, ok2 = false, okS = false;
    const qint64 ini = primeiro.trimmed().toLongLong(&ok1), fim = ultimo.trimmed().toLongLong(&ok2);
    // Accepts 1 to 999999999 with the last number not below the first; equal numbers void just
    // one. The upper limit is what the nine-digit fields of the Id can hold.
    if (!ok1 || !ok2 || ini < 1 || fim < ini || fim > 999999999) {
        erro_ = QStringLiteral("Número a inutilizar inválido: \"%1\".").arg(primeiro);
        return false;
    }
    const int ser = serie.trimmed().toInt(&okS);
    // "2024" and "24" both give "24"; "4" stays one digit and is refused.
    const QString aa = soDigitos(ano).right(2);
    if (!okS || ser < 0 || ser > 999 || aa.size() != 2) {
        erro_ = QStringLiteral("Série ou ano da inutilização inválidos.");
        return false;
    }
    const QString just = textoXml(justificativa, 255);
    if (just.size() < 15) {
        erro_ = QStringLiteral("O motivo da inutilização precisa ter no mínimo 15 caracteres.");
        return false;
    }
    const QString mod = modelo.trimmed().isEmpty() ? QStringLiteral("65") : modelo.trimmed();
    // State 35, year 24, model 65, series 1 and numbers 10 to 12 give "ID3524", the 14 digits of
    // the CNPJ, "65001", "000000010" and "000000012", 43 characters in all.
    const QString id = QStringLiteral("ID%1%2%3%4%5%6%7")
                           .arg(codigoUF, 2, 10, QChar(u'0'))
                           .arg(aa, doc, mod)
                           .arg(ser, 3, 10, QChar(u'0'))
                           .arg(ini, 9, 10, QChar(u'0'))
                           .arg(fim, 9, 10, QChar(u'0'));
    const QByteArray pedido =
        "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"" + id.toLatin1() + "\"><tpAmb>" +
        QByteArray::number(ambiente) + "</tpAmb><xServ>INUTILIZAR</xServ><cUF>" + QByteArray::number(codigoUF) + "</cUF><ano>" +
        aa.toLatin1() + "</ano><CNPJ>" + doc.toLatin1() + "</CNPJ><mod>" + escapa(mod) + "</mod><serie>" + QByteArray::number(ser) +
        "</serie><nNFIni>" + QByteArray::number(ini) + "</nNFIni><nNFFin>" + QByteArray::number(fim) + "</nNFFin><xJust>" +
        escapa(just) + "</xJust></infInut></inutNFe>";
    const std::shared_ptr<const Certificado> certificado = carregaCertificado(tipoCertificado, arquivoCertificado, senha, &erro_);
    if (!certificado) return false;
    const Certificado& cert = *certificado;
    AssinadorNFe a;
    const QByteArray assinado = a.assinaXml(pedido, cert);
    if (assinado.isEmpty()) {
        erro_ = a.erro();
        return false;
    }
    ValidadorNFe v;
    const QString pastaSchemas = resolveEm(local(pastaTrabalho), QStringLiteral("Schemas/PL_009_A"));
    // The check runs on the signed request, the very bytes that are sent, and so it has to follow
    // the signing.
    if (!v.validaXml(assinado, pastaSchemas, QDir(local(pastaTrabalho)).filePath(QStringLiteral("ErroLog.txt")), -1)) {
        erro_ = QStringLiteral("O pedido de inutilização não passou na validação. Veja o arquivo ErroLog.txt.");
        return false;
    }
    ChamadaSefaz c;
    xmlNode* ret = chamaServico(c, codigoUF, ambiente, Servico::Inutilizacao, assinado, cert, "retInutNFe", &erro_);
    if (!ret) return false;
    const QString cStat = textoDe(ret, "cStat");
    const QString motivo = comStatus(cStat, textoDe(ret, "xMotivo"));
    // 102 means that the range was voided. Unlike in the other services, a different status is a
    // failure here, with its code and reason as the error.
    if (cStat != u"102") {
        erro_ = motivo;
        return false;
    }
    protocolo_ = textoDe(ret, "nProt");
    resultado_ = motivo + QStringLiteral("\r\nProtocolo: ") + protocolo_;
    const QString pasta = QDir(local(pastaTrabalho)).filePath(QStringLiteral("NFCE_inutilizadas"));
    QDir().mkpath(pasta);
    const QByteArray proc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" +
                            semDeclaracao(assinado) + serializaNo(c.resposta, ret) + "</ProcInutNFe>";
    QString e;
    // id.mid(2) drops the "ID", so the name holds state, year, CNPJ, model, series and range, and
    // different ranges get different files.
    gravaArquivo(QDir(pasta).filePath(id.mid(2) + QStringLiteral("-procInutNFe.xml")), proc, &e);
    return true;
}

// ---------------------------------------------------------------------------------------------
bool StatusServicoNFe::StatusServico(short& codigoUF, short& ambiente, int tipoCertificado,
                                     const QString& arquivoCertificado, const QString& senha, QString&, bool&, bool) {
    *this = StatusServicoNFe();
    if (!confereUfAmbiente(codigoUF, ambiente, &erro_)) return false;
    const std::shared_ptr<const Certificado> certificado = carregaCertificado(tipoCertificado, arquivoCertificado, senha, &erro_);
    if (!certificado) return false;
    const Certificado& cert = *certificado;
    // This request carries no signature; the certificate serves only for the connection.
    const QByteArray pedido = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" +
                              QByteArray::number(ambiente) + "</tpAmb><cUF>" + QByteArray::number(codigoUF) +
                              "</cUF><xServ>STATUS</xServ></consStatServ>";
    ChamadaSefaz c;
    xmlNode* ret = chamaServico(c, codigoUF, ambiente, Servico::StatusServico, pedido, cert, "retConsStatServ", &erro_);
    if (!ret) return false;
    // The fields take whatever the authority said. A paused service can answer too, so true does
    // not mean that it is running; cStat_ tells.
    cStat_ = textoDe(ret, "cStat");
    xMotivo_ = textoDe(ret, "xMotivo");
    ambiente_ = textoAmbiente(textoDe(ret, "tpAmb"));
    cUF_ = textoDe(ret, "cUF");
    verAplic_ = textoDe(ret, "verAplic");
    dhRecbto_ = textoDe(ret, "dhRecbto");
    tMed_ = textoDe(ret, "tMed");
    return true;
}

}  // namespace cavoro::nfe
