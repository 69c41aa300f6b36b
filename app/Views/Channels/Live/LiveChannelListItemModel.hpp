#pragma once

#include "app/Models/Channel.hpp"
#include "app/Models/Programme.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Channels/Live/LiveProgrammeMemory.hpp"
#include "app/Views/Screen/ScreenModel.hpp"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

// The state of one live channel row: the channel's name and lock mark and, when the row shows them,
// the programme on air and the next one, each loaded once and then kept while the row lives. The
// lines belong to the channel: given another channel (by id), the row drops them and an answer still
// on the way for the previous one, and once shown loads again. With a memory, what a row loaded
// outlives the row, so a row made again for the channel reads only what is still missing.
// Display lines are the programme's start as a short local time, a blank and its title. Main thread
// only.
class LiveChannelListItemModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant channel READ channelValue WRITE setChannelValue NOTIFY channelChanged)
    Q_PROPERTY(bool withProgrammes READ withProgrammes WRITE setWithProgrammes NOTIFY withProgrammesChanged)
    Q_PROPERTY(ProgrammesStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(LiveProgrammeMemory* memory READ memory WRITE setMemory NOTIFY memoryChanged)
    Q_PROPERTY(QString name READ name NOTIFY channelChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY channelChanged)
    Q_PROPERTY(QString currentProgrammeLine READ currentProgrammeLine NOTIFY programmesChanged)
    Q_PROPERTY(QString nextProgrammeLine READ nextProgrammeLine NOTIFY programmesChanged)
public:
    static constexpr const char* sourceFile = "Views/Channels/Live/LiveChannelListItemView";

    explicit LiveChannelListItemModel(QObject* parent = nullptr);

    QVariant channelValue() const { return QVariant::fromValue(m_channel); }
    void setChannelValue(const QVariant& value);
    void setChannel(const Channel& channel);
    bool withProgrammes() const { return m_withProgrammes; }
    void setWithProgrammes(bool value);
    ProgrammesStore* store() const { return m_store; }
    void setStore(ProgrammesStore* store);
    LiveProgrammeMemory* memory() const { return m_memory; }
    void setMemory(LiveProgrammeMemory* memory);

    QString name() const { return m_channel.name; }
    bool isLocked() const { return m_channel.isLocked; }
    const std::optional<Programme>& currentProgramme() const noexcept { return m_currentProgramme; }
    const std::optional<Programme>& nextProgramme() const noexcept { return m_nextProgramme; }
    // Empty while there is no programme.
    QString currentProgrammeLine() const { return lineOf(m_currentProgramme); }
    QString nextProgrammeLine() const { return lineOf(m_nextProgramme); }

    static QString lineOf(const std::optional<Programme>& programme);
    // A time of day alone, in the locale's short style, in the device's time zone.
    static QString shortTime(const QDateTime& date);

    // Each time the row comes on screen, and for each other channel it is given after: reads what is
    // still missing, current before next; the first failure is reported and ends the run.
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();

signals:
    void channelChanged();
    void withProgrammesChanged();
    void storeChanged();
    void memoryChanged();
    void programmesChanged();

private:
    // Fills the empty lines with what the memory holds for the channel.
    void recall();
    // Tells the memory what the row holds for the channel.
    void remember();

    Channel m_channel;
    bool m_withProgrammes = true;
    QPointer<ProgrammesStore> m_store;
    QPointer<LiveProgrammeMemory> m_memory;
    bool m_shown = false;
    std::optional<Programme> m_currentProgramme;
    std::optional<Programme> m_nextProgramme;
};
