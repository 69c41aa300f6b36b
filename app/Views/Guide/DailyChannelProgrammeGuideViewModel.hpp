#pragma once

#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Guide/GuideCursor.hpp"
#include "app/Views/Guide/SelectedProgramme.hpp"
#include "app/Views/Screen/ScreenModel.hpp"

#include <QAbstractListModel>
#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

// The rows of the daily guide: one per channel in the given order. A row's cells are laid out when
// the view asks for them (only rows scrolled into view are built), on the axis of the last build.
class GuideRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { ChannelRole = Qt::UserRole + 1, ProgrammesRole, HasProgrammesRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const std::vector<Channel>* channels, const ProgrammesByChannel* loaded, QDateTime origin,
               QDateTime now);
    // The cells of a row as QML reads them (GuideRows::cellValues).
    QVariantList cells(int row) const;

private:
    const std::vector<Channel>* m_channels = nullptr;
    const ProgrammesByChannel* m_loaded = nullptr;
    QDateTime m_origin;
    QDateTime m_now;
};

// The daily programme guide of a list's live channels: loads today's programmes of all
// of them in one store call, lays them out on the shared axis, finds the programme on air for the
// "now" button and hands a picked programme to the details sheet. A failed load keeps what was shown
// and says so (`loadFailed`). It keeps the keyboard's current cell: after each build the programme on
// air in the first channel that has one (else the first cell), moved by the grid's keys. Main thread
// only.
class DailyChannelProgrammeGuideViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProgrammesStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariant channels READ channelsValue WRITE setChannels NOTIFY channelsChanged)
    Q_PROPERTY(QString sectionName READ sectionName WRITE setSectionName NOTIFY sectionNameChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged)
    Q_PROPERTY(QString failureText READ failureText CONSTANT)
    Q_PROPERTY(GuideRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(double nowX READ nowX NOTIFY layoutChanged)
    Q_PROPERTY(int emptyRows READ emptyRows NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList rulerMarks READ rulerMarks NOTIFY layoutChanged)
    // The current cell: its row, its programme's index in the channel's list (a cell's `index`), -1
    // for none; and its place on the axis.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
    Q_PROPERTY(double currentX READ currentX NOTIFY currentChanged)
    Q_PROPERTY(double currentWidth READ currentWidth NOTIFY currentChanged)
public:
    using Clock = std::function<QDateTime()>;

    explicit DailyChannelProgrammeGuideViewModel(QObject* parent = nullptr);

    ProgrammesStore* store() const { return m_store; }
    void setStore(ProgrammesStore* store);
    QVariant channelsValue() const;
    void setChannels(const QVariant& channels);
    void setChannels(std::vector<Channel> channels);
    const std::vector<Channel>& channels() const noexcept { return m_channels; }
    QString sectionName() const { return m_sectionName; }
    void setSectionName(const QString& name);
    bool isLoading() const noexcept { return m_isLoading; }
    bool loadFailed() const noexcept { return m_loadFailed; }
    static QString failureText();
    GuideRowsModel* rows() { return &m_rows; }
    double nowX() const noexcept { return m_nowX; }
    int emptyRows() const noexcept { return m_emptyRows; }
    QVariantList rulerMarks() const;
    const ProgrammesByChannel& channelsAndProgrammes() const noexcept { return m_loaded; }
    void setClock(Clock clock);
    int currentRow() const noexcept { return m_current.row; }
    int currentIndex() const;
    double currentX() const;
    double currentWidth() const;

    // The load task (once when the screen appears).
    Q_INVOKABLE void loadProgrammes();
    QCoro::Task<> load();
    // Asks the view to scroll to the programme on air in the first channel that has one.
    Q_INVOKABLE void scrollToNow();
    // max(0, H + 30 − 60 × E).
    Q_INVOKABLE double fillerHeight(double availableHeight) const;
    Q_INVOKABLE QVariantList cells(int row) const { return m_rows.cells(row); }
    // A step of the grid's keys (a ListKey::Action, GuideCursor::moved), a page being `pageRows` rows;
    // answers whether the current cell moved.
    Q_INVOKABLE bool moveCurrent(int step, int pageRows);
    // The selection that a tap on the current cell hands on; undefined without one.
    Q_INVOKABLE QVariant currentSelection() const;
    // A tap on a cell of that row makes it the current one.
    Q_INVOKABLE void makeCurrent(int row, const QVariant& selection);

signals:
    void storeChanged();
    void channelsChanged();
    void sectionNameChanged();
    void isLoadingChanged();
    void loadFailedChanged();
    void layoutChanged();
    void currentChanged();
    // Scroll so that the cell's trailing edge meets the visible part's trailing edge.
    void scrollRequested(int row, double x, double width, QUuid id);

private:
    void setIsLoading(bool value);
    void setLoadFailed(bool value);
    void rebuild();
    void setCurrent(GuideCursor::Position position);
    const Programme* currentProgramme() const;

    QPointer<ProgrammesStore> m_store;
    std::vector<Channel> m_channels;
    QString m_sectionName;
    ProgrammesByChannel m_loaded;
    bool m_isLoading = false;
    bool m_loadFailed = false;
    GuideRowsModel m_rows;
    double m_nowX = 0;
    int m_emptyRows = 0;
    QDateTime m_origin;
    Clock m_clock;
    // Per row, the places of its shown cells and their programmes' indexes in the channel's list.
    GuideCursor::Rows m_cursorRows;
    std::vector<std::vector<int>> m_cellProgrammes;
    GuideCursor::Position m_current;
};
