#pragma once

#include <QDialog>
#include <memory>

class QPushButton;
class QTreeWidget;
class SupplierRows;
class TDataForm;

// The supplier address list: add, edit, delete, view and search suppliers. The grid's
// current row is the supplier the record buttons act on.
class TLeverandListFrm : public QDialog {
    Q_OBJECT

public:
    explicit TLeverandListFrm(TDataForm& data, QWidget* parent = nullptr);
    ~TLeverandListFrm() override;

    // Enable the record buttons when the current row has a name, an address or a telephone.
    void CheckEnableButtons();
    // Disable them when the current row has neither a name nor an address.
    void CheckDisableButtons();

    QTreeWidget* DBGrid1;
    QPushButton* Button5; // Delete..
    QPushButton* Button6; // Edit..
    QPushButton* Button3; // Search..
    QPushButton* Button1; // More info..
    QPushButton* Button4; // Add..
    QPushButton* Button2; // Close window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button1Click();
    void Button3Click();

private:
    // Reads the list again and makes supplier `id` current, else row `fallbackRow`.
    void reload(qint64 id, int fallbackRow);
    void setRecordButtonsEnabled(bool enabled);

    TDataForm& m_data;
    std::unique_ptr<SupplierRows> m_rows;
};
