#include "fiscal/autoridade_fiscal.h"

#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>

namespace cavoro::test {

int executa(const QString& programa, const QStringList& args, QString* saida) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForFinished(30000)) return -1;
    if (saida) *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString verificaAssinatura(const QString& arquivo, const QString& caPem, const QString& elemento) {
    QString saida;
    const int r = executa(QStringLiteral("xmlsec1"),
                          {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), caPem,
                           QStringLiteral("--enabled-key-data"), QStringLiteral("x509"),
                           QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.portalfiscal.inf.br/nfe:") + elemento,
                           arquivo},
                          &saida);
    return r == 0 ? QString() : (saida.isEmpty() ? QStringLiteral("xmlsec1 failed") : saida);
}

QString validaComXmllint(const QString& arquivo, const QString& xsd) {
    QString saida;
    const int r = executa(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                                      QStringLiteral("--schema"), xsd, arquivo}, &saida);
    return r == 0 ? QString() : saida;
}

namespace {

QString captura(const QByteArray& xml, const QString& padrao) {
    const auto m = QRegularExpression(padrao).match(QString::fromUtf8(xml));
    return m.hasMatch() ? m.captured(1) : QString();
}

QByteArray soap(const char* servico, const QByteArray& corpo) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body><nfeResultMsg "
                      "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/") +
           servico + "\">" + corpo + "</nfeResultMsg></soap:Body></soap:Envelope>";
}

const QByteArray kDh = "2026-12-17T10:00:05-03:00";
const QByteArray kVer = "SVRS-TESTE-1";

}  // namespace

AutoridadeFiscal::AutoridadeFiscal(const Pki& pki, const QString& schemas, const QString& pastaTrabalho)
    : schemas_(schemas), pasta_(pastaTrabalho) {
    QDir().mkpath(pasta_);
    caPem_ = pki.salvaCa(pasta_);
    TlsServidor tls{pki.emite(QStringLiteral("127.0.0.1"), {QStringLiteral("127.0.0.1")}), pki.ca().certPem};
    servidor_ = std::make_unique<ServidorHttp>([this](const PedidoHttp& p) { return trata(p); }, tls);
}

AutoridadeFiscal::~AutoridadeFiscal() {
    servidor_.reset();
    using nfe::Servico;
    for (Servico s : {Servico::Autorizacao, Servico::RecepcaoEvento, Servico::Inutilizacao, Servico::StatusServico})
        nfe::redirecionaServico(s, {});
}

QString AutoridadeFiscal::base() const { return servidor_->base(); }

void AutoridadeFiscal::redireciona() const {
    using nfe::Servico;
    nfe::redirecionaServico(Servico::Autorizacao, base() + QStringLiteral("/NFeAutorizacao4"));
    nfe::redirecionaServico(Servico::RecepcaoEvento, base() + QStringLiteral("/NFeRecepcaoEvento4"));
    nfe::redirecionaServico(Servico::Inutilizacao, base() + QStringLiteral("/NFeInutilizacao4"));
    nfe::redirecionaServico(Servico::StatusServico, base() + QStringLiteral("/NFeStatusServico4"));
}

void AutoridadeFiscal::roteiro(std::initializer_list<Resposta> r) {
    std::lock_guard l(mutex_);
    roteiro_.insert(roteiro_.end(), r);
}

QStringList AutoridadeFiscal::problemas() const {
    std::lock_guard l(mutex_);
    return problemas_;
}

std::vector<PedidoHttp> AutoridadeFiscal::pedidos() const { return servidor_->pedidos(); }

void AutoridadeFiscal::problema(const QString& p) {
    std::lock_guard l(mutex_);
    problemas_ << p;
}

RespostaHttp AutoridadeFiscal::trata(const PedidoHttp& p) {
    Resposta r = Resposta::Padrao;
    int seq = 0;
    {
        std::lock_guard l(mutex_);
        if (!roteiro_.empty()) {
            r = roteiro_.front();
            roteiro_.pop_front();
        }
        seq = ++sequencia_;
    }
    if (p.certificadoCliente.isEmpty()) problema(QStringLiteral("request without a client certificate"));
    const QByteArray servico = p.alvo.mid(1);
    if (!p.cabecalho("Content-Type").contains("application/soap+xml") ||
        !p.cabecalho("Content-Type").contains("action=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + servico + "/"))
        problema(QStringLiteral("wrong SOAP content type: ") + QString::fromUtf8(p.cabecalho("Content-Type")));

    // The message as sent inside nfeDadosMsg, checked with the official schema and its signature.
    const int ini = p.corpo.indexOf('>', p.corpo.indexOf("<nfeDadosMsg")) + 1;
    const int fim = p.corpo.indexOf("</nfeDadosMsg>");
    const QByteArray msg = ini > 0 && fim > ini ? p.corpo.mid(ini, fim - ini) : QByteArray();
    const QString arq = QDir(pasta_).filePath(QStringLiteral("pedido-%1.xml").arg(seq));
    {
        QFile f(arq);
        f.open(QIODevice::WriteOnly);
        f.write(msg);
    }
    struct Conf {
        const char* raiz;
        const char* xsd;
        const char* assinado;
    };
    static const Conf confs[] = {
        {"<enviNFe", "PL_009/enviNFe_v4.00.xsd", "infNFe"},
        {"<envEvento", "evento-canc/envEventoCancNFe_v1.00.xsd", "infEvento"},
        {"<inutNFe", "PL_009/inutNFe_v4.00.xsd", "infInut"},
        {"<consStatServ", "PL_009/consStatServ_v4.00.xsd", nullptr},
    };
    const Conf* conf = nullptr;
    for (const auto& c : confs)
        if (msg.startsWith(c.raiz)) conf = &c;
    if (!conf) {
        problema(QStringLiteral("unknown message: ") + QString::fromUtf8(msg.left(80)));
    } else {
        const QString e = validaComXmllint(arq, schemas_ + u'/' + QLatin1String(conf->xsd));
        if (!e.isEmpty()) problema(QStringLiteral("schema: ") + e);
        if (conf->assinado) {
            const QString s = verificaAssinatura(arq, caPem_, QLatin1String(conf->assinado));
            if (!s.isEmpty()) problema(QStringLiteral("signature: ") + s);
        }
    }

    RespostaHttp resp;
    resp.tipo = "application/soap+xml; charset=utf-8";
    const QByteArray tpAmb = captura(msg, QStringLiteral("<tpAmb>(\\d)</tpAmb>")).toLatin1();
    const QByteArray cUF = captura(msg, QStringLiteral("<(?:cUF|cOrgao)>(\\d+)</(?:cUF|cOrgao)>")).toLatin1();
    const QByteArray prot = "1" + (cUF.isEmpty() ? QByteArray("43") : cUF) + "260" + QByteArray::number(seq).rightJustified(9, '0');
    switch (r) {
    case Resposta::Http500:
        resp.linhaStatus = "HTTP/1.1 500 Internal Server Error";
        resp.corpo = soap("x", "<soap:Fault/>");
        return resp;
    case Resposta::XmlMalformado:
        resp.corpo = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><retEnviNFe>";
        return resp;
    case Resposta::EntidadeExterna: {
        const QString segredo = QDir(pasta_).filePath(QStringLiteral("segredo.txt"));
        QFile f(segredo);
        f.open(QIODevice::WriteOnly);
        f.write("SEGREDO-LOCAL");
        f.close();
        resp.corpo = "<?xml version=\"1.0\"?><!DOCTYPE soap:Envelope [<!ENTITY x SYSTEM \"file://" + segredo.toUtf8() +
                     "\">]>" +
                     soap("NFeStatusServico4", "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>&x;</verAplic><cStat>107</cStat><xMotivo>&x;</xMotivo><cUF>35</cUF><dhRecbto>" +
                                                   kDh + "</dhRecbto></retConsStatServ>");
        return resp;
    }
    case Resposta::OutraNota: {
        QFile f(schemas_ + QStringLiteral("/../nfe-samples/retEnviNFe-nfce65-homologacao-RS-2021.soap.xml"));
        f.open(QIODevice::ReadOnly);
        resp.corpo = f.readAll();
        return resp;
    }
    case Resposta::Lenta:
        resp.atrasoMs = atrasoMs;
        r = Resposta::Padrao;
        break;
    default:
        break;
    }

    if (servico == "NFeAutorizacao4") {
        const QByteArray chave = captura(msg, QStringLiteral("Id=\"NFe(\\d{44})\"")).toLatin1();
        const QByteArray dig = captura(msg, QStringLiteral("<DigestValue>([^<]+)</DigestValue>")).toLatin1();
        QByteArray cStat = "100", motivo = "Autorizado o uso da NF-e", nProt = "<nProt>" + prot + "</nProt>";
        if (r == Resposta::Rejeita539) {
            cStat = "539";
            motivo = "Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso";
            nProt.clear();
        } else if (r == Resposta::Denega110) {
            cStat = "110";
            motivo = "Uso Denegado";
        }
        resp.corpo = soap("NFeAutorizacao4",
                          "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" + tpAmb + "</tpAmb><verAplic>" +
                              kVer + "</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>" + chave.left(2) +
                              "</cUF><dhRecbto>" + kDh + "</dhRecbto><protNFe versao=\"4.00\"><infProt><tpAmb>" + tpAmb +
                              "</tpAmb><verAplic>" + kVer + "</verAplic><chNFe>" + chave + "</chNFe><dhRecbto>" + kDh +
                              "</dhRecbto>" + nProt + "<digVal>" + dig + "</digVal><cStat>" + cStat + "</cStat><xMotivo>" +
                              motivo + "</xMotivo></infProt></protNFe></retEnviNFe>");
    } else if (servico == "NFeRecepcaoEvento4") {
        const QByteArray chave = captura(msg, QStringLiteral("<chNFe>(\\d{44})</chNFe>")).toLatin1();
        const QByteArray lote = captura(msg, QStringLiteral("<idLote>(\\d+)</idLote>")).toLatin1();
        QByteArray cStat = "135", motivo = "Evento registrado e vinculado a NF-e";
        if (r == Resposta::Evento155) {
            cStat = "155";
            motivo = "Cancelamento de NF-e homologado fora de prazo";
        }
        QByteArray ret;
        if (r == Resposta::Evento573) {
            ret = "<retEvento versao=\"1.00\"><infEvento><tpAmb>" + tpAmb + "</tpAmb><verAplic>" + kVer + "</verAplic><cOrgao>" + cUF +
                  "</cOrgao><cStat>573</cStat><xMotivo>Rejeicao: Duplicidade de Evento</xMotivo><chNFe>" + chave +
                  "</chNFe></infEvento></retEvento>";
        } else {
            ret = "<retEvento versao=\"1.00\"><infEvento><tpAmb>" + tpAmb + "</tpAmb><verAplic>" + kVer + "</verAplic><cOrgao>" + cUF +
                  "</cOrgao><cStat>" + cStat + "</cStat><xMotivo>" + motivo + "</xMotivo><chNFe>" + chave +
                  "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>" +
                  kDh + "</dhRegEvento><nProt>" + prot + "</nProt></infEvento></retEvento>";
        }
        resp.corpo = soap("NFeRecepcaoEvento4",
                          "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>" + lote +
                              "</idLote><tpAmb>" + tpAmb + "</tpAmb><verAplic>" + kVer + "</verAplic><cOrgao>" + cUF +
                              "</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>" + ret + "</retEnvEvento>");
    } else if (servico == "NFeInutilizacao4") {
        auto campo = [&](const char* n) {
            return captura(msg, QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(n))).toUtf8();
        };
        const bool recusa = r == Resposta::Inutiliza563;
        resp.corpo = soap("NFeInutilizacao4",
                          "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut><tpAmb>" + tpAmb +
                              "</tpAmb><verAplic>" + kVer + "</verAplic><cStat>" + (recusa ? "563" : "102") + "</cStat><xMotivo>" +
                              (recusa ? "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao"
                                      : "Inutilizacao de numero homologado") +
                              "</xMotivo><cUF>" + cUF + "</cUF>" +
                              (recusa ? QByteArray()
                                      : "<ano>" + campo("ano") + "</ano><CNPJ>" + campo("CNPJ") + "</CNPJ><mod>" + campo("mod") +
                                            "</mod><serie>" + campo("serie") + "</serie><nNFIni>" + campo("nNFIni") + "</nNFIni><nNFFin>" +
                                            campo("nNFFin") + "</nNFFin><dhRecbto>" + kDh + "</dhRecbto><nProt>" + prot + "</nProt>") +
                              "</infInut></retInutNFe>");
    } else if (servico == "NFeStatusServico4") {
        resp.corpo = soap("NFeStatusServico4",
                          "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>" + tpAmb +
                              "</tpAmb><verAplic>" + kVer + "</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>" +
                              cUF + "</cUF><dhRecbto>" + kDh + "</dhRecbto><tMed>1</tMed></retConsStatServ>");
    } else {
        resp.linhaStatus = "HTTP/1.1 404 Not Found";
    }
    return resp;
}

std::unique_ptr<AutoridadeFiscal> iniciaAutoridade(const QString& pasta, QString* ca) {
    auto a = std::make_unique<AutoridadeFiscal>(pkiNFe().pki, pastaShared() + QStringLiteral("/nfe-schemas"),
                                                QDir(pasta).filePath(QStringLiteral("autoridade")));
    a->redireciona();
    *ca = pkiNFe().pki.salvaCa(pasta);
    nfe::defineConexaoSefaz({*ca, 5000, 10000});
    QDir().mkpath(QDir(pasta).filePath(QStringLiteral("Schemas")));
    QFile::link(schemasNFe(), QDir(pasta).filePath(QStringLiteral("Schemas/PL_009_A")));
    return a;
}

}  // namespace cavoro::test
