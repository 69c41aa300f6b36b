/*
 * Declares the concrete endpoint table. Each getter returns a copy of one stored address, and each
 * setter replaces just that address, so a single endpoint can be pointed elsewhere without
 * touching the others. After construction the table no longer depends on the environment it was
 * built from.
 */
#pragma once

#include "backend/ServiceEnvironmentMapping.hpp"
#include "backend/ServiceMapping.hpp"

namespace TVKAPI {

// The endpoint table over one environment: each address is the base text followed directly by a
// fixed path (nothing trimmed or escaped), read from the environment once, when the table is built.
class APIServiceMapping final : public ServiceMapping {
public:
    // Delegates to the private constructor with the environment's base address and Jira base
    // address.
    explicit APIServiceMapping(const ServiceEnvironmentMapping& environment);

    // Returns by value, so text a caller keeps is unaffected when a setter later changes the
    // field.
    std::string programmesURL() const override { return m_programmesURL; }
    std::string programmesByChannelsURL() const override { return m_programmesByChannelsURL; }
    std::string piconsURL() const override { return m_piconsURL; }
    std::string movieURL() const override { return m_movieURL; }
    std::string moviePosterURL() const override { return m_moviePosterURL; }
    std::string movieCreditsURL() const override { return m_movieCreditsURL; }
    std::string tvSeriesURL() const override { return m_tvSeriesURL; }
    std::string tvSeriesPosterURL() const override { return m_tvSeriesPosterURL; }
    std::string tvSeriesCreditsURL() const override { return m_tvSeriesCreditsURL; }
    std::string shareFileURL() const override { return m_shareFileURL; }
    std::string shareRetrieveURL() const override { return m_shareRetrieveURL; }
    std::string createJiraCustomerRequest() const override { return m_createJiraCustomerRequest; }
    std::string attachJiraTemporaryFile() const override { return m_attachJiraTemporaryFile; }
    std::string createJiraAttachment() const override { return m_createJiraAttachment; }
    // An identifier rather than an address: setServiceDeskId is the only way it can differ from
    // "1".
    std::string serviceDeskId() const override { return m_serviceDeskId; }

    // Setters take their argument by value and move it in, so passing a temporary makes no extra
    // copy.
    void setProgrammesURL(std::string value) { m_programmesURL = std::move(value); }
    void setProgrammesByChannelsURL(std::string value) { m_programmesByChannelsURL = std::move(value); }
    void setPiconsURL(std::string value) { m_piconsURL = std::move(value); }
    void setMovieURL(std::string value) { m_movieURL = std::move(value); }
    void setMoviePosterURL(std::string value) { m_moviePosterURL = std::move(value); }
    void setMovieCreditsURL(std::string value) { m_movieCreditsURL = std::move(value); }
    void setTvSeriesURL(std::string value) { m_tvSeriesURL = std::move(value); }
    void setTvSeriesCreditsURL(std::string value) { m_tvSeriesCreditsURL = std::move(value); }
    void setTvSeriesPosterURL(std::string value) { m_tvSeriesPosterURL = std::move(value); }
    void setShareFileURL(std::string value) { m_shareFileURL = std::move(value); }
    void setShareRetrieveURL(std::string value) { m_shareRetrieveURL = std::move(value); }
    void setCreateJiraCustomerRequest(std::string value) { m_createJiraCustomerRequest = std::move(value); }
    void setAttachJiraTemporaryFile(std::string value) { m_attachJiraTemporaryFile = std::move(value); }
    void setCreateJiraAttachment(std::string value) { m_createJiraAttachment = std::move(value); }
    void setServiceDeskId(std::string value) { m_serviceDeskId = std::move(value); }

private:
    // Private, so a table can only be made from an environment. Both bases are used exactly as
    // given: a base ending in "/" yields an address containing "//api/".
    APIServiceMapping(const std::string& baseUrl, const std::string& baseJiraUrl);

    // Each field holds a complete address from construction on; only a setter changes it.
    std::string m_programmesURL;
    std::string m_programmesByChannelsURL;
    std::string m_piconsURL;
    std::string m_movieURL;
    std::string m_moviePosterURL;
    std::string m_movieCreditsURL;
    std::string m_tvSeriesURL;
    std::string m_tvSeriesCreditsURL;
    std::string m_tvSeriesPosterURL;
    std::string m_shareFileURL;
    std::string m_shareRetrieveURL;
    // These three Jira fields are built on baseJiraUrl; every other address is built on baseUrl.
    std::string m_createJiraCustomerRequest;
    std::string m_attachJiraTemporaryFile;
    std::string m_createJiraAttachment;
    std::string m_serviceDeskId;
};

} // namespace TVKAPI
