/*
 * Serves the tour's pictures and backend answers over HTTP on a loopback port from a background
 * thread. The constructor draws every picture into PNG bytes in m_pictures, registers the routes,
 * binds to a free port, and waits until the server runs. As a result, baseUrl() is usable as soon
 * as construction returns. The destructor stops the server and joins its thread. Handlers run on
 * the server's thread and only read m_pictures, which is filled before listening starts.
 */
#include "DemoPictureServer.hpp"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

// Draws a labelled gradient tile as PNG: 200×300 with square corners for posters, else 128×128
// with corners of radius 24, the white bold label wrapped inside an 8-pixel margin.
QByteArray drawPicture(const QString& label, const QColor& colour, bool poster) {
    const QSize size = poster ? QSize(200, 300) : QSize(128, 128);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), poster ? 0 : 24, poster ? 0 : 24);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, colour.lighter(130));
    gradient.setColorAt(1, colour.darker(140));
    painter.fillPath(shape, gradient);
    painter.setPen(Qt::white);
    QFont font;
    font.setBold(true);
    // Tile labels of up to three characters, like "N24", get 40 px; longer ones, like "SPORT", get
    // 28 px; posters always get 30 px.
    font.setPixelSize(poster ? 30 : (label.size() > 3 ? 28 : 40));
    painter.setFont(font);
    painter.drawText(QRectF(QPointF(8, 8), size - QSize(16, 16)), Qt::AlignCenter | Qt::TextWordWrap, label);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lower-cases letters and digits and turns every other byte into '-': "Copper Meridian" becomes
// "copper-meridian", and "news24" stays as it is.
std::string slug(const std::string& name) {
    std::string text;
    for (const char c : name) {
        text += std::isalnum(static_cast<unsigned char>(c))
                    ? char(std::tolower(static_cast<unsigned char>(c)))
                    : '-';
    }
    return text;
}

} // namespace

DemoPictureServer::DemoPictureServer()
    : m_server(std::make_unique<httplib::Server>()) {
    // Names with the picon- and poster- prefixes are also reached through the picon and poster
    // routes by slug.
    addPicture("logo-one", "ONE", "#1565c0", false);
    addPicture("logo-sport", "SPORT", "#2e7d32", false);
    addPicture("picon-news24", "N24", "#c62828", false);
    addPicture("poster-copper-meridian", "COPPER", "#e65100", true);
    addPicture("poster-hollow-tide", "TIDE", "#37474f", true);
    addPicture("poster-locked-film", "NOIR", "#4a148c", true);
    addPicture("backdrop-copper-meridian", "PORT", "#bf360c", false);
    addPicture("portrait-one", "MC", "#6d4c41", false);
    addPicture("still-hollow-tide", "1987", "#455a64", false);

    m_server->Get(
        R"(/pictures/([\w-]+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            const auto found = m_pictures.find(request.matches[1].str());
            if (found == m_pictures.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second.constData(), std::size_t(found->second.size()), "image/png");
        });
    m_server->Get("/api/picon/channel", [this](const httplib::Request& request, httplib::Response& response) {
        // Only requests carrying the configured credential in a Basic Authorization header pass;
        // any other request gets 401.
        if (request.get_header_value("Authorization") != std::string("Basic ") + credential) {
            response.status = 401;
            return;
        }
        // The indexable name is slugged to find the picon: "news24" finds picon-news24, while
        // "one.tv" looks for picon-one-tv and gets 404.
        const auto found = m_pictures.find("picon-" + slug(request.get_param_value("indexableName")));
        if (found == m_pictures.end()) {
            response.status = 404;
            return;
        }
        response.set_content(found->second.constData(), std::size_t(found->second.size()), "image/png");
    });
    const auto poster = [this](const httplib::Request& request, httplib::Response& response) {
        // Titles starting with "Unknown" get an empty poster address; the others point to poster-
        // plus the title's slug, whether or not that picture exists, so "Locked Film" gets
        // poster-locked-film.
        const auto name = nlohmann::json::parse(request.body, nullptr, false).value("name", std::string());
        const auto url = name.rfind("Unknown", 0) == 0
                             ? std::string()
                             : pictureUrl(QString::fromStdString("poster-" + slug(name))).toStdString();
        response.set_content(nlohmann::json{{"posterUrl", url}}.dump(), "application/json");
    };
    m_server->Post("/api/movie/poster", poster);
    m_server->Post("/api/tvshow/poster", poster);
    addDetailAnswers();

    // Binding to a free loopback port before listening lets baseUrl() name the port at once.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Yields until the listening thread is running, so the constructor returns only once requests
    // can be served.
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

DemoPictureServer::~DemoPictureServer() {
    // stop() makes listen_after_bind return, so the join below can finish.
    m_server->stop();
    m_thread.join();
}

QString DemoPictureServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString DemoPictureServer::pictureUrl(const QString& name) const {
    return baseUrl() + QStringLiteral("/pictures/") + name + QStringLiteral(".png");
}

// The film and series information of the detail screens: Copper Meridian and Hollow Tide are
// known, the rest not.
void DemoPictureServer::addDetailAnswers() {
    const auto json = [](httplib::Response& response, const nlohmann::json& body) {
        response.set_content(body.dump(), "application/json");
    };
    // Names a picture on this server whether or not it exists; the answers below name only drawn
    // pictures.
    const auto url = [this](const char* name) {
        return pictureUrl(QString::fromLatin1(name)).toStdString();
    };
    // One credits answer serves every film and series id.
    const auto credits = [this, json, url](const httplib::Request&, httplib::Response& response) {
        json(response, {{"cast",
                         {{{"id", 1},
                           {"name", "Maren Castell"},
                           {"character", "Insp. Ruth Calloway"},
                           {"imageUrl", url("portrait-one")}},
                          {{"id", 2}, {"name", "Tobiah Wrenfield"}, {"character", "Edmund Varga"}},
                          {{"id", 3}, {"name", "Ilsa Drummond"}, {"character", "Nico Fair"}}}},
                        {"crew", {{{"id", 9}, {"name", "Corwin Ashby"}, {"job", "Director"}}}}});
    };
    m_server->Post("/api/movie", [json, url](const httplib::Request& request, httplib::Response& response) {
        // Only "Copper Meridian" is known as a film; any other name gets 404.
        if (nlohmann::json::parse(request.body, nullptr, false).value("name", std::string()) !=
            "Copper Meridian") {
            response.status = 404;
            return;
        }
        json(response,
             {{"id", 4101},
              {"popularity", 40},
              {"runtime", 118},
              {"title", "Copper Meridian"},
              {"voteAverage", 7.1},
              {"voteCount", 6000},
              {"genres", {"Crime", "Drama", "Thriller"}},
              {"imdbId", "tt0000000"},
              {"overview", "A crew of patient safecrackers plans one last job in a harbour city, while a "
                           "tired inspector follows the trail of a borrowed key."},
              {"imageUrls", {url("poster-copper-meridian")}},
              {"videoUrls", {"https://videos.example/copper-meridian"}},
              {"backdropUrls", {url("backdrop-copper-meridian")}}});
    });
    // The id captured by the pattern is ignored.
    m_server->Post(R"(/api/movie/credits/(\d+))", credits);
    // Only "Hollow Tide" is known as a series, and its poster doubles as its backdrop.
    m_server->Post("/api/tvshow", [json, url](const httplib::Request& request, httplib::Response& response) {
        if (nlohmann::json::parse(request.body, nullptr, false).value("name", std::string()) !=
            "Hollow Tide") {
            response.status = 404;
            return;
        }
        json(response,
             {{"id", 8802},
              {"name", "Hollow Tide"},
              {"originalName", "Hollow Tide"},
              {"numberOfSeasons", 3},
              {"popularity", 30},
              {"voteAverage", 8.4},
              {"voteCount", 5000},
              {"originCountries", {"NO"}},
              {"genres", {"Drama", "Mystery"}},
              {"overview", "When the lighthouse of a fishing village goes dark for one night, three "
                           "families find letters that nobody admits to having written."},
              {"imageUrls", {url("poster-hollow-tide")}},
              {"backdropUrls", {url("poster-hollow-tide")}}});
    });
    // Every series id gets the same season 1 answer with a single episode.
    m_server->Post(R"(/api/tvshow/(\d+))", [json, url](const httplib::Request&, httplib::Response& response) {
        json(response,
             {{"id", 1},
              {"name", "Season 1"},
              {"seasonNumber", 1},
              {"posterUrl", ""},
              {"episodes",
               {{{"id", 1},
                 {"name", "Letters"},
                 {"episodeNumber", 1},
                 {"stillUrl", url("still-hollow-tide")},
                 {"overview", "The morning after the storm, the harbour master finds a rowing boat tied "
                              "where no boat should be."},
                 {"voteAverage", 8},
                 {"voteCount", 10}}}}});
    });
    m_server->Post(R"(/api/tvshow/credits/(\d+))", credits);
}

void DemoPictureServer::addPicture(const QString& name, const QString& label, const char* colour,
                                   bool poster) {
    // Each picture is drawn once here, and requests only copy its bytes.
    m_pictures.emplace(name.toStdString(), drawPicture(label, QColor(QLatin1String(colour)), poster));
}
