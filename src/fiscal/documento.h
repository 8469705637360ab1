#pragma once
// Document model of the NF-e component: one NFC-e (model 65) of layout 4.00. The caller fills the
// groups with the texts it holds (money in the Brazilian or the point form, numbers with or
// without punctuation); generating writes the layout's valid form, computes the access key and
// writes "<key>.xml" into the folder given. The same class adds the QR-code group to a signed file
// and writes the authorised document (nfeProc).
#include <QString>
#include <vector>

namespace cavoro::nfe {

struct Ide {
    QString cUF, cNF, natOp, indPag, mod, serie, nNF, idDest;
    QString fusoHorario;   // "-03:00": the UTC offset written after dhEmi
    QString dhEmi;         // "yyyy-MM-ddTHH:mm:ss"
    QString dhSaiEnt, tpNF, cMunFG, tpImp, tpEmis, tpAmb, finNFe, procEmi, verProc, indFinal, indPres;
    QString dhCont, xJust;  // contingency fields, left out when empty
    QString cDV;            // filled by gera()
};

struct Endereco {
    QString xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP, cPais, xPais, fone;
};

struct Emit {
    QString CNPJ, xNome, xFant, IE, CRT;
    Endereco enderEmit;
};

struct Dest {
    QString CNPJ, CPF, xNome, indIEDest, IE, email;
    Endereco enderDest;
};

struct Prod {
    QString cProd, cEAN, xProd, NCM, CFOP, uCom, qCom, vUnCom, vProd, cEANTrib, uTrib, qTrib, vUnTrib;
    QString vFrete, vSeg, vDesc, vOutro, indTot;
};

struct Icms {
    QString orig, CST, modBC, vBC, pICMS, vICMS;
};

struct PisCofins {
    QString CST, vBC, aliquota, qBCProd, vAliqProd, valor;
};

struct Det {
    QString nItem;
    Prod prod;
    QString vTotTrib;
    Icms ICMS;
    PisCofins PIS, COFINS;
};

struct IcmsTot {
    QString vBC, vICMS, vICMSDeson, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII,
        vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib;
};

struct IssqnTot {
    QString vServ, vBC, vISS, vPIS, vCOFINS;
};

struct DetPag {
    QString indPag, tPag, vPag;
    QString xPag;       // description of an "other" method (tPag 99)
    QString tpIntegra;  // card payments: the card group with this integration type ("2": not integrated)
};

struct RespTec {
    QString CNPJ, xContato, email, fone, idCSRT, hashCSRT;
};

struct NFe {
    QString versao = QStringLiteral("4.00");
    Ide ide;
    Emit emitente;  // the group emit ("emit" is a Qt keyword)
    Dest dest;
    std::vector<Det> det;
    IcmsTot ICMSTot;
    IssqnTot ISSQNtot;
    QString modFrete;
    std::vector<DetPag> pag;
    QString vTroco;
    RespTec infRespTec;
    QString infCpl;
    // Read back after gera(); set by the caller before gravaAutorizada().
    QString chave;

    // Appends an item and gives it for filling.
    Det& adicionaItem() { return det.emplace_back(); }
};

class DocumentoNFe {
public:
    NFe& documento() { return nfe_; }
    const NFe& documento() const { return nfe_; }

    // Writes "<key>.xml" into `pasta`; the key is then in documento().chave (and chave()).
    bool gera(const QString& pasta);
    QString chave() const { return nfe_.chave; }
    // The document as generated (UTF-8, no added blanks), without writing it.
    QByteArray xml();

    // Adds (or replaces) the infNFeSupl group of a signed note file, between infNFe and Signature.
    bool adicionaQrCode(const QString& arquivo, const QString& qrCode, const QString& urlChave);
    // The same on a signed note in memory: the note with the group, or empty with erro() set.
    QByteArray comQrCode(const QByteArray& assinado, const QString& qrCode, const QString& urlChave);

    // Writes the authorised document: the signed NFe of `arquivoAssinado` with the protNFe the
    // authority returned for this key (kept by the transmitter of this run) or, when none was
    // kept, one made of the values given. Written straight under "NFCE_" + key + ".xml" in
    // `pastaSaida`; no other file is left there.
    bool gravaAutorizada(const QString& arquivoAssinado, const QString& versao, int ambiente,
                         const QString& verAplic, const QString& chave, const QString& dhRecbto,
                         const QString& nProt, const QString& digVal, const QString& cStat,
                         const QString& xMotivo, const QString& pastaSaida, const void* reservado = nullptr,
                         const QString& reservadoTexto = {});
    // Full path of the last authorised document written.
    QString arquivoAutorizado() const { return autorizado_; }

    QString erro() const { return erro_; }

private:
    NFe nfe_;
    QString erro_, autorizado_;
};

// Name of the authorised document for a key.
QString nomeAutorizada(const QString& chave);

}  // namespace cavoro::nfe
