#pragma once
// The NF-e component's services at the tax authority: transmitter (authorisation of a batch),
// canceller (cancellation event), voider (voiding of numbers) and status service. Each object
// serves one operation; a false result is explained by its error text.
#include <QByteArray>
#include <QString>

namespace cavoro::nfe {

class TransmissorNFe {
public:
    // Sends the batch file to the authority of the state. True when an answer came back,
    // authorised or not; protocolo() is filled only for status 100 or 150.
    bool envia(int codigoUF, int ambiente, int tipoCertificado, const QString& arquivoCertificado,
               const QString& senha, const QString& reservado, const QString& arquivoLote, bool contingencia);
    QString erro() const { return erro_; }
    QString protocolo() const { return protocolo_; }
    QString motivo() const { return motivo_; }
    QString chave() const { return chave_; }
    QString dhRecbto() const { return dhRecbto_; }
    QString digVal() const { return digVal_; }
    // Further results: 1 the note's status code, 2 the protocol as returned (also of a denial),
    // 3 the version of the authority's application.
    QString resultado1() const { return cStat_; }
    QString resultado2() const { return nProt_; }
    QString resultado3() const { return verAplic_; }
    // The protNFe element as the authority returned it.
    QByteArray protNFe() const { return protNFe_; }

private:
    QString erro_, protocolo_, motivo_, chave_, dhRecbto_, digVal_, cStat_, nProt_, verAplic_;
    QByteArray protNFe_;
};

class CanceladorNFe {
public:
    // The event fields, set in this order before prepara().
    QString idLote, cOrgao, tpAmb, CNPJ, chNFe, nProt, dhEvento, tpEvento, nSeqEvento, verEvento, xJust;

    // Builds, signs and validates the event batch (errors of the schema go to the log file).
    bool prepara(const QString& pastaSaida, const QString& pastaSchemas, const QString& arquivoLog, qint64 lote,
                 int ambiente, int tipoCertificado, const QString& arquivoCertificado, const QString& senha,
                 const QString& reservado = {});
    QString eventoPreparado() const { return preparado_; }
    // Sends a prepared event. True when an answer came back; cStat() 135 or 155: registered, and
    // the event with its registration is written into the output folder given to prepara().
    bool envia(const QString& evento, const QString& pastaSchemas, const QString& arquivoLog, qint64 lote,
               int ambiente, int tipoCertificado, const QString& arquivoCertificado, const QString& senha,
               const QString& reservado, bool contingencia);
    QString erro() const { return erro_; }
    QString cStat() const { return cStat_; }
    QString motivo() const { return motivo_; }
    QString protocolo() const { return protocolo_; }
    QString arquivoRegistrado() const { return registrado_; }

private:
    QString pastaSaida_, preparado_, erro_, cStat_, motivo_, protocolo_, registrado_;
};

class InutilizadorNFe {
public:
    // Voids numbers primeiro..ultimo of a model and series. True on status 102; the request with
    // its answer is then kept in "NFCE_inutilizadas" of the working folder.
    bool inutiliza(const QString& pastaTrabalho, int codigoUF, const QString& cnpj, const QString& ano,
                   const QString& modelo, const QString& serie, const QString& primeiro, const QString& ultimo,
                   const QString& justificativa, int ambiente, int tipoCertificado, const QString& arquivoCertificado,
                   const QString& senha, const QString& reservado, bool contingencia);
    QString resultado() const { return resultado_; }
    QString erro() const { return erro_; }
    QString protocolo() const { return protocolo_; }

private:
    QString resultado_, erro_, protocolo_;
};

class StatusServicoNFe {
public:
    bool StatusServico(short& codigoUF, short& ambiente, int tipoCertificado, const QString& arquivoCertificado,
                       const QString& senha, QString& reservado, bool& reservado2, bool reservado3);
    QString Cstat() const { return cStat_; }
    QString MsgRetorno() const { return xMotivo_; }
    QString strAmbiente() const { return ambiente_; }
    QString codUF() const { return cUF_; }
    QString strVersao() const { return verAplic_; }
    QString dhRecbto() const { return dhRecbto_; }
    QString tMed() const { return tMed_; }
    QString MsgErro() const { return erro_; }

private:
    QString cStat_, xMotivo_, ambiente_, cUF_, verAplic_, dhRecbto_, tMed_, erro_;
};

}  // namespace cavoro::nfe
