#include "fiscal/nfce_cadeia.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/forms.h"
#include "common/ui/procedures.h"
#include "common/programfolder.h"
#include "fiscal/arquivos.h"
#include "fiscal/assinador.h"
#include "fiscal/certificado.h"
#include "fiscal/documento.h"
#include "fiscal/enderecos.h"
#include "fiscal/lote.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/nfe_comum.h"
#include "fiscal/sefaz.h"
#include "fiscal/servicos.h"
#include "fiscal/validador.h"
#include "settings/configuracoes.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>
#include <thread>

namespace cavoro::nfce {

namespace {

const QString kSemValor = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");

// The technical-responsible group: only the identity the software supplier typed into the
// settings, all four values of it; otherwise the optional group is left out.
nfe::RespTec responsavelTecnico(const Registro& r) {
    const QString cnpj = nfe::soDigitos(r[QStringLiteral("rtcnpj")]);
    const QString contato = r[QStringLiteral("rtcontato")].trimmed(), email = r[QStringLiteral("rtemail")].trimmed(),
                  fone = nfe::soDigitos(r[QStringLiteral("rtfone")]);
    if (cnpj.size() != 14 || contato.isEmpty() || email.isEmpty() || fone.size() < 6) return {};
    return {cnpj, contato, email, fone, QString(), QString()};
}

QString pastaSchemas() { return caminho(QStringLiteral("Schemas/PL_009_A")); }
QString arquivoLog() { return caminho(QStringLiteral("ErroLog.txt")); }
QString pasta(const QString& nome) {
    const QString p = caminho(nome);
    QDir().mkpath(p);
    return p;
}

// "1" or "2" from the settings' environment word; "" for any other word.
// The environment's code as the document carries it ("1", "2"); "" for any other setting.
QString codigoAmbiente(const QString& amb) {
    const int a = ambienteNfce(amb);
    return a ? QString::number(a) : QString();
}

// Greatest stored number plus one, `largura` digits; "" when the numbers are exhausted.
QString proximo(const QVariant& maior, int largura) {
    const qint64 n = maior.isNull() ? 0 : maior.toString().toLongLong();
    const qint64 limite = largura == 6 ? 999999 : 9999999;
    if (n + 1 >= limite) return {};
    return QStringLiteral("%1").arg(n + 1, largura, 10, QChar(u'0'));
}

// Stops the chain from inside a step (caught by executa).
struct Parada : std::runtime_error {
    explicit Parada(const QString& m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

// The notes, their items and their batches: the files a write of the chain's rows spans.
UnidadeDeTrabalho notasItensLotes() { return UnidadeDeTrabalho({&arq::cavoro56(), &arq::cavoro57(), &arq::cavoro58()}); }

void desfazNaUnidade(const QString& numeroNota, const QString& numeroLote) {
    UnidadeDeTrabalho uow = notasItensLotes();
    uow[arq::cavoro58()].exec(QStringLiteral("DELETE FROM GR WHERE Codigo = ?"), {numeroNota});
    // An authorised note is never removed.
    uow[arq::cavoro56()].exec(QStringLiteral("DELETE FROM NF WHERE A1 = ? AND coalesce(NNN, '') = '' AND coalesce(NF1, '') = ''"),
                              {numeroNota});
    if (!numeroLote.isEmpty())
        uow[arq::cavoro57()].exec(QStringLiteral("DELETE FROM lote WHERE A1 = ? AND a2 = ?"), {numeroLote, numeroNota});
    uow.commit();
}

// The QR-code text of a signed note from the settings `r` (see qrcodenfce); empty with the
// reason in `falta` (`aviso`: a notice, not an error).
QString qrDaNota(const Registro& r, const QString& chave, int ambiente, QString& urlConsulta, QString& falta, bool& aviso) {
    const QString csc = r.segredo(QStringLiteral("nrcsc"));
    const int idCsc = identificadorCsc(r.segredo(QStringLiteral("tk")));
    const int uf = chave.left(2).toInt();
    nfe::EnderecosNFCe e;
    const QString endereco = e.enderecoQrCode(uf, ambiente);
    urlConsulta = e.enderecoConsulta(uf, ambiente, 2);
    aviso = false;
    if (endereco.isEmpty()) {
        falta = QStringLiteral("NFC-E NÃO LIBERADA PARA ESSA UF");
        aviso = true;
        return {};
    }
    if (csc.trimmed().isEmpty()) {
        falta = QStringLiteral("O CSC da NFC-e não foi informado nas configurações: sem ele o QR-code não vale.");
        return {};
    }
    return nfe::textoQrCode(endereco, chave, ambiente, idCsc, csc);
}

}  // namespace

CadeiaNfce::CadeiaNfce(ListaItens& lista) : lista_(lista) {}

CadeiaNfce::~CadeiaNfce() = default;

Db& CadeiaNfce::notas() {
    if (!db_) db_ = std::make_unique<Db>(Db::open(arq::cavoro56()));
    return *db_;
}

Db& CadeiaNfce::naUnidade(const FileLayout& arquivo) {
    if (!uow_) throw DbError(QStringLiteral("A gravação da NFC-e %1 já foi encerrada.").arg(A1));
    return (*uow_)[arquivo];
}

void CadeiaNfce::largaUnidade() { uow_.reset(); }

bool CadeiaNfce::carrega() {
    schemas_ = pastaSchemas();
    log_ = arquivoLog();
    if (!QFileInfo::exists(schemas_ + QStringLiteral("/nfe_v4.00.xsd"))) {
        msgErro(QStringLiteral("Os esquemas da NFC-e não estão instalados (pasta Schemas\\PL_009_A do programa). "
                               "Rode a instalação e tente de novo."));
        return false;
    }
    config_ = leNfce();
    const ConfigNfce c = configNfce(config_);
    if (c.vazio || c.cnpj.isEmpty()) {
        msgErro(QStringLiteral("Preencha as configurações da NFC-e antes de emitir."));
        return false;
    }
    DD1 = c.nome;
    DD2 = c.endereco;
    DD3 = c.linhaCidade();
    DD4 = c.linhaFone();
    DD5 = c.cnpj;
    SERIE = c.serie;
    CboUTC = c.cboUTC;
    if (c.ambiente == 2)
        msg(QStringLiteral("ATENÇÃO -  CUPOM DE TESTE -  SEM VALOR  FISCAL - HOMOLOGAÇÃO "));
    ttrib = QStringLiteral("0");
    return true;
}

Fim CadeiaNfce::executa() {
    fim_ = Fim::NaoIniciada;
    if (!carrega()) return fim_;
    // What the authority would refuse stops the note before it takes a number.
    valores_ = valoresDaNota(lista_);
    if (const QString erro = conferenciaAntesDeNumerar(lista_, SERIE, valores_, config_[QStringLiteral("rtcnpj")]);
        !erro.isEmpty()) {
        msgErro(erro);
        return fim_;
    }
    // The certificate before any lock: the token may ask for its PIN, and no write lock of the
    // notes files is held while a window waits for the user. A failure is told at the signing.
    cert_.reset();
    erroCertificado_.clear();
    const ConfigNfce c = configNfce(config_);
    if (c.tc == u"A1" || c.tc == u"A3")
        cert_ = nfe::Certificado::emUso(c.tc == u"A1" ? 1 : 2, c.arquivoCertificado, c.senha, &erroCertificado_);
    try {
        passo1();
    } catch (const Parada& p) {
        largaUnidade();
        if (!p.mensagem.isEmpty()) msgErro(p.mensagem);
    } catch (const DbError& e) {
        falha(e.mensagem);
    } catch (const std::exception& e) {
        falha(QString::fromUtf8(e.what()));
    }
    largaUnidade();
    db_.reset();
    cert_.reset();  // a token's session closes with the note
    return fim_;
}

void CadeiaNfce::falha(const QString& erro) {
    // Before the sending the note is undone; after it, its rows stay as they are.
    if (fim_ == Fim::Numerada) desfaz(erro);
    else msgErro(erro);
}

void CadeiaNfce::fecha() {
    if (T2.isEmpty()) return;
    lista_.linhas.clear();
    lista_.meucpf.clear();
    lista_.VLR = QStringLiteral("0");
}

void CadeiaNfce::desfaz(const QString& erro, bool mostraLog) {
    // Before its commit the note's rows only need the unit rolled back; after it they are removed.
    // Either way before any window opens: no write lock is held while the user reads.
    largaUnidade();
    fim_ = Fim::Desfeita;
    if (gravada_ && !A1.isEmpty()) desfazNaUnidade(A1, loteGravado_ ? IDLote : QString());
    gravada_ = loteGravado_ = false;
    if (!erro.isEmpty()) msgErro(erro);
    if (mostraLog && mostraDesfazimento) mostraDesfazimento();
}

// --- numbering and the note's rows

void CadeiaNfce::passo1() {
    // The three files in one unit of work, open until the note is ready to be sent: two copies
    // never take the same numbers, and the note's row, its items and its batch row are written
    // together in one commit.
    gravada_ = loteGravado_ = false;
    uow_ = std::make_unique<UnidadeDeTrabalho>(notasItensLotes());
    Db& notas = naUnidade(arq::cavoro56());
    Db& itens = naUnidade(arq::cavoro58());
    const QString numero = proximo(notas.scalar(QStringLiteral("SELECT max(A1) FROM NF")), 6);
    if (numero.isEmpty())
        throw Parada(QStringLiteral("A numeração da NFC-e chegou ao fim (999999): não é possível emitir outra nota."));
    const QString lote = proximo(naUnidade(arq::cavoro57()).scalar(QStringLiteral("SELECT max(A1) FROM lote")), 7);
    if (lote.isEmpty())
        throw Parada(QStringLiteral("A numeração dos lotes da NFC-e chegou ao fim (9999999): não é possível emitir outra nota."));
    // A row under the new number can only be one without a key, a batch or a protocol.
    if (auto r = notas.first(QStringLiteral("SELECT RNFE, lote, NNN, NF1 FROM NF WHERE A1 = ?"), {numero})) {
        for (const char* c : {"RNFE", "lote", "NNN", "NF1"})
            if (!r->text(QString::fromLatin1(c)).isEmpty())
                throw Parada(QStringLiteral("A nota %1 já existe com chave ou protocolo; a numeração não pode continuar.").arg(numero));
        notas.exec(QStringLiteral("DELETE FROM NF WHERE A1 = ?"), {numero});
    }
    itens.exec(QStringLiteral("DELETE FROM GR WHERE Codigo = ?"), {numero});
    const QVariant dia = Db::toStored(Kind::Date, hoje());
    Money soma;
    std::vector<Fields> linhasItens;
    linhasItens.reserve(lista_.linhas.size());
    for (QStringList& l : lista_.linhas) {
        while (l.size() < kColunas) l << QString();
        if (l[cTributos].isEmpty()) l[cTributos] = QStringLiteral("0");
        linhasItens.push_back({{QStringLiteral("data"), dia},          {QStringLiteral("Codigo"), numero},
                               {QStringLiteral("A27"), l[cCodigo]},    {QStringLiteral("A28"), l[cProduto]},
                               {QStringLiteral("A29"), l[cNcm]},       {QStringLiteral("A35"), QStringLiteral("")},
                               {QStringLiteral("A30"), l[cUnid]},      {QStringLiteral("CF"), l[cCfop]},
                               {QStringLiteral("A31"), l[cQuant]},     {QStringLiteral("A32"), l[cValor]},
                               {QStringLiteral("A33"), l[cSubTotal]},  {QStringLiteral("ttrib"), l[cTributos]}});
        soma += Money::fromText(l[cTributos]);
    }
    itens.insertMany(QStringLiteral("GR"), linhasItens);
    const QString totalTributos = soma.format(u"###,##0.00");
    const QString desconto = valores_.desconto.isZero() ? QStringLiteral("0") : valores_.desconto.format(u"###,##0.00");
    notas.exec(QStringLiteral("INSERT INTO NF (A1, a7, a140, USU, pg, desconto, TIMPO, a6) VALUES (?, ?, ?, '', '', ?, ?, ?)"),
               {numero, dia, lista_.VLR, desconto, totalTributos, lista_.meucpf});
    A1 = numero;
    IDLote = lote;
    ttrib = totalTributos;
    fim_ = Fim::Numerada;  // from here on a stop undoes the note
    passo2();
}

// --- document, signature and QR group

void CadeiaNfce::passo2() {
    const Registro& r = config_;
    verpp = QStringLiteral("MNFE");
    AMB = codigoAmbiente(r[QStringLiteral("AMB")]);
    if (AMB.isEmpty()) {
        desfaz(QStringLiteral("Ambiente da NFC-e inválido nas configurações (\"%1\"): escolha Produção ou Homologação.")
                   .arg(r[QStringLiteral("AMB")]));
        return;
    }
    const int uf = nfe::codigoUF(r[QStringLiteral("UF")]);
    if (uf == 0) {
        desfaz(nfe::erroUF(0));
        return;
    }
    if (QString::number(uf) != r[QStringLiteral("cod2")].trimmed()) {
        desfaz(QStringLiteral("O código da UF nas configurações da NFC-e (%1) não é o da UF %2 (%3).")
                   .arg(r[QStringLiteral("cod2")], r[QStringLiteral("UF")], QString::number(uf)));
        return;
    }

    nfe::DocumentoNFe d;
    nfe::NFe& n = d.documento();
    n.versao = QStringLiteral("4.00");
    n.ide.cUF = r[QStringLiteral("cod2")];
    // Random, so that no access key can be guessed from the batch counter.
    n.ide.cNF = codigoNumericoAleatorio(A1);
    n.ide.natOp = QStringLiteral("VENDA");
    n.ide.indPag = QStringLiteral("0");
    n.ide.mod = QStringLiteral("65");
    n.ide.serie = SERIE;
    n.ide.nNF = A1;
    n.ide.idDest = QStringLiteral("1");
    n.ide.fusoHorario = CboUTC.left(6);
    n.ide.dhEmi = agora().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    n.ide.tpNF = QStringLiteral("1");
    n.ide.cMunFG = r[QStringLiteral("cod1")];
    n.ide.tpImp = QStringLiteral("4");
    n.ide.tpEmis = QStringLiteral("1");
    n.ide.tpAmb = AMB;
    n.ide.finNFe = QStringLiteral("1");
    n.ide.procEmi = QStringLiteral("0");
    n.ide.verProc = QStringLiteral("4.00");
    n.ide.indFinal = QStringLiteral("1");
    n.ide.indPres = QStringLiteral("1");

    n.emitente.CNPJ = r[QStringLiteral("CNPJ")];
    n.emitente.xNome = r[QStringLiteral("NOME")];
    n.emitente.xFant = r[QStringLiteral("fanta")];
    n.emitente.IE = r[QStringLiteral("IE")];
    n.emitente.CRT = QStringLiteral("3");
    n.emitente.enderEmit = {r[QStringLiteral("END")],    r[QStringLiteral("numero")], QString(),
                            r[QStringLiteral("BAIRRO")], r[QStringLiteral("cod1")],   r[QStringLiteral("CIDADE")],
                            r[QStringLiteral("UF")],     r[QStringLiteral("CEP")],    QStringLiteral("1058"),
                            QStringLiteral("BRASIL"),    r[QStringLiteral("FONE")]};

    const QString cpf = lista_.meucpf.trimmed();
    if (cpf.size() == 14) n.dest.CNPJ = cpf;
    else if (cpf.size() == 11) n.dest.CPF = cpf;
    n.dest.indIEDest = QStringLiteral("9");
    n.dest.enderDest.cPais = QStringLiteral("1058");
    n.dest.enderDest.xPais = QStringLiteral("BRASIL");

    for (size_t i = 0; i < lista_.linhas.size(); ++i) {
        QStringList& l = lista_.linhas[i];
        nfe::Det& it = d.documento().adicionaItem();
        if (l[cTributos].isEmpty()) l[cTributos] = QStringLiteral("0");
        it.nItem = QString::number(l[cItem].trimmed().toInt());
        it.prod.cProd = QStringLiteral("%1").arg(l[cCodigo].trimmed().toLongLong(), 9, 10, QChar(u'0'));
        it.prod.cEAN = QStringLiteral("SEM GTIN");
        it.prod.xProd = AMB == u"2" ? kSemValor : tiraacentoxml(l[cProduto]);
        it.prod.NCM = l[cNcm];
        it.prod.CFOP = limpadoc(l[cCfop]);
        it.prod.uCom = l[cUnid];
        it.prod.qCom = l[cQuant];
        // The unit price with all its decimals; the item's total is quantity x unit price.
        it.prod.vUnCom = l[cValor];
        it.prod.vProd = valores_.vProd[i].toPoint(2);
        it.prod.cEANTrib = QStringLiteral("SEM GTIN");
        it.prod.uTrib = QStringLiteral("UN");
        it.prod.qTrib = l[cQuant];
        it.prod.vUnTrib = l[cValor];
        it.prod.vFrete = it.prod.vSeg = it.prod.vOutro = QStringLiteral("0");
        it.prod.vDesc = valores_.vDesc[i].toPoint(2);
        it.prod.indTot = QStringLiteral("1");
        it.vTotTrib = valorponto(Money::fromText(l[cTributos]).format(u"###,##0.00"));
        it.ICMS.orig = QStringLiteral("0");
        it.ICMS.CST = l[cCst].isEmpty() ? QStringLiteral("40") : l[cCst].mid(1, 2);
        it.ICMS.modBC = QStringLiteral("3");
        it.ICMS.pICMS = QStringLiteral("2");
        it.ICMS.vBC = it.ICMS.vICMS = QStringLiteral("0");
        const nfe::PisCofins zero{QStringLiteral("99"), QStringLiteral("0"), QStringLiteral("0"),
                                  QStringLiteral("0"),  QStringLiteral("0"), QStringLiteral("0")};
        it.PIS = zero;
        it.COFINS = zero;
    }
    n.pag.clear();
    for (const PagamentoNota& p : valores_.pagamentos)
        n.pag.push_back({QString(), p.tipo.tPag, p.valor.toPoint(2), p.tipo.xPag,
                         p.tipo.cartao ? QStringLiteral("2") : QString()});
    n.vTroco = valores_.troco.isZero() ? QString() : valores_.troco.toPoint(2);
    n.ISSQNtot = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    n.infRespTec = responsavelTecnico(r);
    n.ICMSTot = {};
    n.ICMSTot.vProd = valores_.totalProdutos.toPoint(2);
    n.ICMSTot.vDesc = valores_.desconto.toPoint(2);
    n.ICMSTot.vNF = valores_.total.toPoint(2);
    n.ICMSTot.vTotTrib = valorponto(ttrib);
    n.modFrete = QStringLiteral("9");

    tc = r[QStringLiteral("TC")];
    // Generated, signed and given its QR group in memory: the note file is written once, when
    // the note and its batch have passed their validations.
    QByteArray xml = d.xml();
    if (xml.isEmpty()) {
        desfaz(d.erro());
        return;
    }
    RNFE = d.chave() + QStringLiteral(".xml");
    naUnidade(arq::cavoro56()).update(QStringLiteral("NF"), {{QStringLiteral("RNFE"), RNFE}}, QStringLiteral("A1 = ?"), {A1});

    if (tc != u"A1" && tc != u"A3") {
        desfaz(QStringLiteral("Tipo de certificado digital inválido nas configurações da NFC-e (\"%1\"): use A1 ou A3.").arg(tc));
        return;
    }
    // The certificate executa took before the numbering (an A1 file is read once per run).
    if (!cert_) {
        desfaz(erroCertificado_.isEmpty() ? QStringLiteral("Não foi possível assinar a NFC-e.") : erroCertificado_);
        return;
    }
    nfe::AssinadorNFe assinador;
    xml = assinador.assinaXml(xml, *cert_);
    if (xml.isEmpty()) {
        desfaz(assinador.erro().isEmpty() ? QStringLiteral("Não foi possível assinar a NFC-e.") : assinador.erro());
        return;
    }
    QString consulta, falta;
    bool aviso = false;
    const QString qr = qrDaNota(r, d.chave(), AMB.toInt(), consulta, falta, aviso);
    if (qr.isEmpty()) {
        desfaz({});
        if (aviso) msg(falta);
        else msgErro(falta);
        return;
    }
    xmlNota_ = d.comQrCode(xml, qr, consulta);
    if (xmlNota_.isEmpty()) {
        desfaz(d.erro());
        return;
    }
    XmlGerado = QDir(pasta(QStringLiteral("NFCE"))).filePath(RNFE);
    passo3();
}

QString qrcodenfce(const QString& chave, int ambiente, QString& urlConsulta) {
    QString falta;
    bool aviso = false;
    const QString qr = qrDaNota(leNfce(), chave, ambiente, urlConsulta, falta, aviso);
    if (qr.isEmpty()) {
        if (aviso) msg(falta);
        else msgErro(falta);
    }
    return qr;
}

// --- validations and batch

void CadeiaNfce::passo3() {
    // The note is validated inside its batch: the batch's schema holds the note's own, so a note
    // that passes there passes alone. A batch that fails is checked again note first (passo5),
    // so a fault of the note is still told, and logged, as the note's.
    passo4();
}

void CadeiaNfce::passo4() {
    if (IDLote.isEmpty()) IDLote = proximo(naUnidade(arq::cavoro57()).scalar(QStringLiteral("SELECT max(A1) FROM lote")), 7);
    lote_ = nfe::LoteNFe();
    lote_.defineVersao(QStringLiteral("4.00"));
    lote_.defineNumero(IDLote);
    lote_.definePastaSaida(pasta(QStringLiteral("NFCE_lotes")));
    lote_.defineIndSinc(QStringLiteral("1"));
    lote_.inicia();
    if (!lote_.adicionaXml(xmlNota_)) {
        desfaz(lote_.erro().isEmpty() ? QStringLiteral("Não foi possível montar o lote da NFC-e.") : lote_.erro());
        return;
    }
    Db& lotes = naUnidade(arq::cavoro57());
    if (!lotes.first(QStringLiteral("SELECT A1 FROM lote WHERE A1 = ?"), {IDLote})) {
        lotes.exec(QStringLiteral("INSERT INTO lote (A1, a2) VALUES (?, ?)"), {IDLote, A1});
        loteGravado_ = true;
    }
    naUnidade(arq::cavoro56()).update(QStringLiteral("NF"), {{QStringLiteral("lote"), IDLote}}, QStringLiteral("A1 = ?"), {A1});
    passo5();
}

void CadeiaNfce::passo5() {
    nfe::ValidadorNFe v;
    if (!v.validaXml(lote_.xml(), schemas_, log_, 1)) {
        cursorNormal();
        // The note alone first: its own errors then stand in the log.
        if (!nfe::ValidadorNFe().validaXml(xmlNota_, schemas_, log_, 0))
            desfaz(QStringLiteral("A NFC-e não passou na validação e foi desfeita. Veja o log."), true);
        else
            desfaz(QStringLiteral("O lote da NFC-e não passou na validação e a nota foi desfeita. Veja o log."), true);
        return;
    }
    // The authority's chain must be there before anything is sent.
    if (!QFileInfo::exists(nfe::caBundleSefaz())) {
        desfaz(QStringLiteral("Cadeia de certificados da SEFAZ não encontrada: %1").arg(nfe::caBundleSefaz()));
        return;
    }
    // The note and its batch, each written once (and flushed), then the note's rows in one
    // commit: whatever is sent has its files and its rows on disk first.
    // The two files are flushed side by side: one wait on the disk instead of two.
    QString erro;
    bool notaGravada = false;
    std::thread nota([&] {
        try {
            notaGravada = nfe::gravaArquivo(XmlGerado, xmlNota_, &erro);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    const bool loteGravado = lote_.grava();
    nota.join();
    if (!notaGravada) {
        desfaz(erro);
        return;
    }
    if (!loteGravado) {
        desfaz(lote_.erro().isEmpty() ? QStringLiteral("Não foi possível gravar o lote da NFC-e.") : lote_.erro());
        return;
    }
    uow_->commit();
    uow_.reset();
    gravada_ = true;
    passo6();
}

// --- transmission

void CadeiaNfce::passo6() {
    if (tc == u"A3") geraa3();
    if (tc == u"A1") geraa1();
    Db& notas = this->notas();
    Fields f{{QStringLiteral("NNN"), T2}, {QStringLiteral("RNFE"), RNFE}};
    // Issued only when authorised; a refused or unanswered note keeps an empty status.
    if (!T2.isEmpty()) f.push_back({QStringLiteral("TP"), QStringLiteral("Emitido")});
    notas.update(QStringLiteral("NF"), f, QStringLiteral("A1 = ?"), {A1});
    cursorNormal();
}

void CadeiaNfce::geraa1() { transmite(true, QStringLiteral("Autorizado o uso de NFc-e (IdNFe: NFe")); }

void CadeiaNfce::geraa3() { transmite(false, QStringLiteral("Autorizado o uso de NF-e (IdNFe: NFe")); }

void CadeiaNfce::transmite(bool a1, const QString& textoMotivo) {
    const ConfigNfce c = configNfce(config_);
    // A1: the certificate file and its stored password; A3: the token (nothing passed).
    const int tipoCertificado = a1 ? 1 : 2;
    const QString arquivoCertificado = a1 ? c.arquivoCertificado : QString();
    const QString senha = a1 ? c.senha : QString();
    if (c.ambiente) AMB = QString::number(c.ambiente);
    const int uf = c.uf;
    const QString arquivoLote = caminho(QStringLiteral("NFCE_lotes/") + IDLote + QStringLiteral("-env-lot.xml"));
    fim_ = Fim::SemResposta;  // from here on the note may be known to the authority
    nfe::TransmissorNFe t;
    const bool ok = t.envia(uf, AMB.toInt(), tipoCertificado, arquivoCertificado, senha, QString(), arquivoLote, Check1);
    cursorNormal();
    if (!ok) {
        msgErro(t.erro());
        return;
    }
    if (!t.protocolo().isEmpty()) T2 = t.protocolo();
    else msg(t.motivo());
    nnn = NF1 = t.protocolo();
    DAT = t.dhRecbto();
    DAT2 = t.digVal();
    DAT4 = t.chave();
    Fields f{{QStringLiteral("NNN"), NF1},          {QStringLiteral("NF1"), NF1},
             {QStringLiteral("dat"), DAT},          {QStringLiteral("dat2"), DAT2},
             {QStringLiteral("ECF1"), t.resultado1()}, {QStringLiteral("ECF2"), DAT4},
             {QStringLiteral("ECF3"), NF1},         {QStringLiteral("ECF4"), DAT},
             {QStringLiteral("ECF5"), DAT2},        {QStringLiteral("ECF6"), t.resultado2()},
             {QStringLiteral("ECF7"), t.resultado3()}};
    if (!NF1.isEmpty())
        f.push_back({QStringLiteral("nf1dt"), NF1 + u' ' + hoje().toString(QStringLiteral("dd/MM/yyyy")) +
                                                  QStringLiteral("  ") + agora().toString(QStringLiteral("HH:mm"))});
    notas().update(QStringLiteral("NF"), f, QStringLiteral("A1 = ?"), {A1});
    fim_ = NF1.isEmpty() ? Fim::NaoAutorizada : Fim::Autorizada;
    if (NF1.isEmpty()) return;
    nfe::DocumentoNFe d;
    d.documento().ide.tpAmb = AMB;
    d.documento().ide.verProc = verpp;
    d.documento().versao = QStringLiteral("4.00");
    d.documento().chave = DAT4;
    const QString chave = RNFE.left(44);
    if (!d.gravaAutorizada(caminho(QStringLiteral("NFCE/") + chave + QStringLiteral(".xml")), QStringLiteral("4.00"),
                           AMB.toInt(), verpp, DAT4, DAT, NF1, DAT2, QStringLiteral("100"),
                           textoMotivo + chave + u')', pasta(QStringLiteral("NFCE_autorizadas")) + u'/'))
        msgErro(QStringLiteral("A NFC-e foi autorizada, mas o XML autorizado não pôde ser gravado: %1").arg(d.erro()));
}

// --- shared

void desfazNota(const QString& numeroNota, const QString& numeroLote) {
    if (numeroNota.isEmpty()) return;
    desfazNaUnidade(numeroNota, numeroLote);
}

QString proximaNota() {
    Db db = Db::open(arq::cavoro56());
    return proximo(db.scalar(QStringLiteral("SELECT max(A1) FROM NF")), 6);
}

QString proximoLote() {
    Db db = Db::open(arq::cavoro57());
    return proximo(db.scalar(QStringLiteral("SELECT max(A1) FROM lote")), 7);
}

void garanteArquivosEntregues() {
    garanteMunicipios();
    const QString ibpt = caminho(QStringLiteral("ibpt.csv"));
    if (QFileInfo::exists(ibpt)) importaIbpt(ibpt);
}

}  // namespace cavoro::nfce
