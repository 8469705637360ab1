#pragma once
// The backup screen of the support area, in the support menu's frame: makes the day's backup of
// the program folder, opens the program folder (where the dated backup folders lie) through the
// desktop, and links to the XML backup service and the four support pages, all without the
// internet question.
#include "common/ui/menubase.h"

#include <QLineEdit>
#include <QListWidget>
#include <functional>

namespace cavoro {

// The XML backup service's page (its site's home page): the address setting "backup_xml" of the
// settings (https default); defineEnderecoBackupXml() defines it in memory (an empty text gives the
// stored setting back).
QString enderecoBackupXml();
void defineEnderecoBackupXml(const QString& url);

// Opens a folder in the desktop's file manager; tests put a recorder in (nullptr gives the
// desktop back).
void defineAbridorPasta(std::function<void(const QString&)> abre);

// The opener the support menu calls (F6): shows the backup screen, not modal. True when shown.
bool abreBackup();

class suporte_backup : public MenuBase {
    Q_OBJECT
public:
    suporte_backup();
    void carrega() override;

    Figura* Image4;   // F1 training videos
    Figura* Image3;   // F2 support tickets
    Figura* Image5;   // F3 chat
    Figura* Image7;   // F4 frequent questions
    Figura* Image11;  // the support menu's Backup button: does nothing here
    Figura* Image6;   // "Realizar backup"
    Figura* Image8;   // opens the program folder
    Figura* Image10;  // XML backup service
    QLabel* Label2;
    QLineEdit* A1;
    QLineEdit* QTDE;
    QListWidget* List1;

    // The backup of the click: the program folder into the folder of the day of the click.
    void realizaBackup();

    // The running program's file (never copied); the program's own unless a test sets another.
    static void defineExecutavel(const QString& caminho);
    // Longest wait for a data file another program keeps locked (tests shorten it).
    static void defineEsperaBloqueio(int ms);
};

}  // namespace cavoro
