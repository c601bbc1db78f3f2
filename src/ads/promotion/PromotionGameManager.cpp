/*
 * Turns the text of the two promotion lists into games with icons, ready to be offered. A list
 * comes from the title data, the cache or the built-in resource, and Deal sorts its games: those
 * whose icon is built in or cached join the list at once, the others wait in a queue. The queue is
 * worked off one download at a time, with FinishDownload starting the next. Both kinds share the
 * same template steps over the fields gathered in Kind. The own game and installed games are
 * filtered out when a list is read, not when it is stored.
 */
#include "ads/promotion/PromotionGameManager.h"

#include <algorithm>
#include <span>
#include <system_error>

#include <nlohmann/json.hpp>

#include "ads/promotion/PackageManager.h"
#include "ads/promotion/PromotionCache.h"
#include "core/config/GameConfig.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "online/BackendManager.h"
#include "online/TitleDataValues.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/object/DataError.h"
#include "platform/resources/Texture.h"
#include "platform/store/SafeFile.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using BrindleFramework::Utilities::PackageManager;
using nlohmann::json;

// 1 << 20 is 1,048,576 bytes, the limit given to the HTTP client for one icon's answer.
constexpr std::size_t kMaxIconBytes = 1 << 20;

void Fire(const char* event) { EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(event); }

const char* KindName(PromotionType type) { return type == PromotionType::Highly ? "Highly" : "Common"; }

// The "AdContent" array of a list's text; none when the text is not a promotion list.
std::optional<json> PromotionContent(const std::string& text) {
    // With exceptions switched off, malformed text parses to a discarded value, which is not an
    // object and so takes the same exit as a wrong shape.
    json root = json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    const auto it = root.find("AdContent");
    if (it == root.end() || !it->is_array()) return std::nullopt;
    // Moves the array out of the local root, which is about to be destroyed, instead of copying
    // the whole list.
    return std::move(*it);
}

// One element of "AdContent" (an object, or a string holding one); none, logged, when a member
// is missing.
template <class Info>
std::optional<Info> ReadGame(const json& element, std::size_t n) {
    // A string element is parsed a second time, so {"GameName":"A"} and the same object written
    // inside a JSON string are read alike.
    const json object = element.is_string() ? json::parse(element.get<std::string>(), nullptr, false) : element;
    const std::string where = std::string(KindName(Info::kType)) + " promotion AdContent[" + std::to_string(n) + "]";
    const auto name = TitleDataText(object, "GameName");
    const auto texture = TitleDataText(object, "GameTextureName");
    const auto package = TitleDataText(object, "GamePackageId");
    if (!name || !texture || !package) {
        platform::Log::Warning(where + " left out: it needs \"GameName\", \"GameTextureName\" and \"GamePackageId\"");
        return std::nullopt;
    }
    Info info;
    info.gameName = *name;
    info.textureName = *texture;
    info.PackageId() = *package;
    // Only the highly recommended list needs a weight of its own. A missing or unreadable one
    // drops the game rather than giving it a default.
    if constexpr (Info::kType == PromotionType::Highly) {
        const auto weight = TitleDataInt(object, "DisplayWeight");
        if (!weight) {
            platform::Log::Warning(where + " left out: its \"DisplayWeight\" is not a whole number");
            return std::nullopt;
        }
        info.showWeight = *weight;
    } else {
        // The index counts the elements left out as well: if element 1 of three is refused, the
        // remaining games carry 0 and 2.
        info.showWeight = static_cast<int>(n);
    }
    return info;
}

template <class Info>
void AddUnique(std::vector<Info>& list, const Info& info) {
    // The package id is the identity. The first entry with an id stays, and a later one is dropped
    // together with its name and icon.
    const bool listed = std::ranges::any_of(list, [&](const Info& i) { return i.PackageId() == info.PackageId(); });
    if (!listed) list.push_back(info);
}

template <class Info>
std::vector<Info> Offerable(const std::vector<Info>& list) {
    // Copies the matching games and leaves the stored list whole, so each call judges it anew
    // against the installed packages.
    std::vector<Info> out;
    for (const Info& info : list) {
        if (info.PackageId() != GameConfig::packageName && !PackageManager::IsPackageInstalled(info.PackageId()))
            out.push_back(info);
    }
    return out;
}

std::shared_ptr<const platform::Texture> DecodeIcon(std::string_view bytes, const std::string& name) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return platform::Texture::Decode(std::span(data, bytes.size()), name);
}

} // namespace

// One kind's fields, so that both lists go through the same steps.
template <class Info>
struct PromotionGameManager::Kind {
    // The members down to inFlight are references to the manager's own fields. A Kind can
    // therefore be passed by value, and clearing its queue or setting inFlight still changes the
    // manager.
    TextureList& local;
    std::vector<Info>& list;
    std::deque<Info>& queue;
    std::optional<Info>& current;
    bool& inFlight;
    const char* event; // fired as the list changes
};

PromotionGameManager::Kind<CommonPromotionGameInfo> PromotionGameManager::Common() {
    return {_commonLocalTexture2d,
            _commonPromotionGameList,
            needUpdateCommonPromotionInfo,
            _currentUpdateCommonPromotionInfo,
            _commonInFlight,
            EventStringEnum::OnCommonRecommentedIconChanged};
}

PromotionGameManager::Kind<HighlyPromotionGameInfo> PromotionGameManager::Highly() {
    return {_highlyLocalTexture2d,
            _highlyPromotionGameList,
            needUpdateHighlyPromotionInfo,
            _currentUpdateHighlyPromotionInfo,
            _highlyInFlight,
            EventStringEnum::OnHighlyRecommentedDataDownload};
}

void PromotionGameManager::Awake() {
    instance = this;
    // Drops the installed list kept by an earlier run, so the next filtering asks the device
    // afresh.
    PackageManager::Reset();
}

void PromotionGameManager::Start() {
    // The title data comes after the login that the back-end sends on its own first frame.
    if (BackendManager* backend = BackendManager::GetInstance()) {
        platform::Ref<PromotionGameManager> self(this);
        // The handler can be called long after Start, so it tests the reference each time before
        // using the manager.
        backend->applyPromotionMessages = [self](bool isHighly, const std::string& text) {
            if (self) self->ApplyJsonData(isHighly, text);
        };
    }
}

void PromotionGameManager::OnDestroy() {
    // A manager that is no longer the current instance must not clear the handler, which may
    // belong to the one that replaced it.
    if (instance.get() != this) return;
    instance.reset();
    if (BackendManager* backend = BackendManager::GetInstance()) backend->applyPromotionMessages = nullptr;
}

std::optional<fs::path> PromotionGameManager::PersistentData() const {
    const platform::Device* device = engine().Get<platform::Services>().device;
    if (!device) return std::nullopt;
    return device->persistentDataPath();
}

std::optional<fs::path> PromotionGameManager::ListFile(bool isHighlyPromotion) {
    const auto data = PersistentData();
    if (!data) {
        platform::Log::Warning("promotions: no device, so no cache");
        return std::nullopt;
    }
    // Besides building the path, this records the folder in targetFilePath, creates it when
    // missing and clears temporary files left beside the list. A folder that cannot be created is
    // not reported here: the path is still returned, and PromotionCache::Write tries again and
    // logs the failure.
    const fs::path folder = PromotionCache::JsonFolder(*data);
    targetFilePath = folder.string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        platform::Log::Info(targetFilePath);
        fs::create_directories(folder, ec);
    }
    const fs::path file = folder / (isHighlyPromotion ? _highlyJsonTxtName : _commonJsonTxtName);
    PromotionCache::RemoveLeftovers(file);
    return file;
}

// --- loading

void PromotionGameManager::ApplyJsonData(bool isHighlyPromotion, const std::string& contentMessage) {
    const char* kind = isHighlyPromotion ? "Highly" : "Common";
    // Checked before anything is written, so a malformed answer can neither overwrite the cached
    // list nor empty the one in memory.
    if (!PromotionContent(contentMessage)) {
        platform::Log::Error(std::string(kind) +
                             " promotion list from the title data refused: it is not a JSON object with an "
                             "\"AdContent\" array; the cached list stays");
        return;
    }
    const auto file = ListFile(isHighlyPromotion);
    bool cached = false;
    if (file) {
        platform::Log::Info("create  " + file->filename().string());
        cached = PromotionCache::Write(*file, contentMessage);
    }
    // The rest runs as a delayed call, after this method has returned, which is why the lambda
    // holds its own copy of the text.
    Invoke(
        [this, isHighlyPromotion, cached, contentMessage] {
            (isHighlyPromotion ? _isHighlyPromotionDataDownLoad : _isCommonPromotionDataDownLoad) = true;
            if (cached) {
                // Reads the list back from the file just written, so a fresh list and a cached one
                // take the same path into Deal.
                LoadAndCheckLocalJsonTxt(isHighlyPromotion);
            } else {
                // The cache could not take it: the list received still shows in this run.
                LoadLocalTextures();
                DealPromotionMessages(contentMessage, isHighlyPromotion);
            }
        },
        0.2f);
}

void PromotionGameManager::LocalLoadJsonData() {
    // Loads the common list only; the highly recommended one is not touched here.
    LoadAndCheckLocalJsonTxt(false);
    platform::Log::Info("load local data info");
}

void PromotionGameManager::LoadLocalTextures() {
    auto& resources = engine().resources();
    const auto load = [&resources](const char* folder, TextureList& out) {
        // Emptied first, so a repeated load does not add the same textures twice. A picture that
        // raises a DataError is logged and skipped, and the others still load.
        out.clear();
        for (const std::string& item : resources.List(folder, platform::Texture::kExtensions)) {
            try {
                if (auto texture = resources.Load<platform::Texture>(item)) out.push_back(std::move(texture));
            } catch (const platform::DataError& e) {
                platform::Log::Error(e.what());
            }
        }
    };
    load("CommonPromotionIcon/", _commonLocalTexture2d);
    load("HighlyPromotionIcon/", _highlyLocalTexture2d);
}

void PromotionGameManager::LoadAndCheckLocalJsonTxt(bool isHighlyPromotion) {
    LoadLocalTextures();
    const std::string& name = isHighlyPromotion ? _highlyJsonTxtName : _commonJsonTxtName;
    const auto file = ListFile(isHighlyPromotion);
    // Stays empty unless the cached file exists, can be read and holds an "AdContent" array. An
    // empty text below is therefore the one sign that the built-in list is needed.
    std::string text;
    std::error_code ec;
    if (file && fs::exists(*file, ec)) {
        platform::Log::Info("Already Had");
        std::string error;
        const auto read = platform::SafeFile::ReadAll(*file, error);
        if (!read) {
            platform::Log::Error("promotion cache: " + error);
        } else if (!PromotionContent(*read)) {
            platform::Log::Error("promotion cache: " + file->string() +
                                 " is not a promotion list; the built-in list replaces it");
        } else {
            text = *read;
        }
    } else {
        platform::Log::Info(name + " not saved");
    }
    if (text.empty()) {
        // Cuts off a four-character extension, as the resource is named without it: "list.txt"
        // would be looked up as "list".
        const std::string resource = name.substr(0, name.size() - 4);
        const auto builtIn = engine().resources().LoadText(resource);
        if (!builtIn) {
            platform::Log::Error("the built-in promotion list \"" + resource + "\" is missing");
            return;
        }
        text = *builtIn;
        // Stores the built-in list as the cached one, replacing an unusable file, so that the next
        // load finds it there. If the write fails, the text is still used below.
        if (file) PromotionCache::Write(*file, text);
    }
    DealPromotionMessages(text, isHighlyPromotion);
}

void PromotionGameManager::DealPromotionMessages(const std::string& message, bool isHighlyPromotion) {
    // The textures are needed before Deal looks up icons by name. They are loaded here only when
    // both lists are empty, as the callers in this class have normally loaded them already.
    if (_commonLocalTexture2d.empty() && _highlyLocalTexture2d.empty()) LoadLocalTextures();
    if (isHighlyPromotion) {
        Deal(Highly(), message);
    } else {
        Deal(Common(), message);
    }
}

template <class Info>
void PromotionGameManager::Deal(Kind<Info> kind, const std::string& message) {
    // The old list and queue go before the new text is checked, so a text that is not a promotion
    // list leaves this kind empty. inFlight is left alone: a running download still blocks a
    // second one, and its FinishDownload later starts on the new queue.
    kind.list.clear();
    kind.queue.clear();
    // An icon on its way belongs to the list before this one: it is cached, not added.
    kind.current.reset();
    platform::Log::Info(message);
    const auto content = PromotionContent(message);
    if (!content) {
        platform::Log::Error(std::string(KindName(Info::kType)) + " promotion list is not a promotion list");
        return;
    }
    for (std::size_t n = 0; n < content->size(); ++n) {
        auto info = ReadGame<Info>((*content)[n], n);
        if (!info) continue;
        // Checked before any lookup, because the name later becomes both a cache file name and the
        // content-store key.
        if (!PromotionCache::IsSafeTextureName(info->textureName)) {
            platform::Log::Error(std::string(KindName(Info::kType)) + " promotion game \"" + info->gameName +
                                 "\" left out: its icon name \"" + info->textureName +
                                 "\" is not a plain .png or .jpg file name");
            continue;
        }
        if constexpr (Info::kType == PromotionType::Highly) {
            if (info->PackageId() == GameConfig::packageName) continue; // the game never recommends itself
        }
        // Icon sources are tried from the nearest outwards: built in, cached, then downloaded.
        // Games thus join in the order their icons resolve. With A to download, B built in and C
        // cached, the list becomes B, C, A, while a common game's showWeight still gives its place
        // in the text.
        const int local = LocalTextureIndex(kind.local, info->textureName);
        if (local >= 0) {
            info->IconTexture() = kind.local[static_cast<std::size_t>(local)];
            platform::Log::Info("Local Image Load Success " + info->textureName);
            Join(kind, std::move(*info));
            continue;
        }
        if (TryCachedIcon(kind, *info)) continue;
        if constexpr (Info::kType == PromotionType::Highly) {
            platform::Log::Info("Image Not Load");
        } else {
            platform::Log::Warning("Image Not Load  " + info->textureName);
        }
        kind.queue.push_back(std::move(*info));
    }
    // Does nothing if an earlier download is still running; that one continues with this queue
    // when it ends.
    NextDownload(kind);
}

template <class Info>
void PromotionGameManager::Join(Kind<Info> kind, Info info) {
    // The event is fired once per joining game, and also when AddUnique found the package listed
    // already.
    AddUnique(kind.list, info);
    Fire(kind.event);
}

template <class Info>
bool PromotionGameManager::TryCachedIcon(Kind<Info> kind, Info& info) {
    const auto data = PersistentData();
    // False means "not resolved here" in each case: no device, a refused name, no file, or a file
    // that could not be used. The caller then queues or downloads the icon. On true the game has
    // already joined the list and must not be added again.
    if (!data) return false;
    const auto file = PromotionCache::TextureFile(PromotionCache::TextureFolder(*data, Info::kType), info.textureName);
    std::error_code ec;
    if (!file || !fs::exists(*file, ec)) return false;
    std::string error;
    const auto bytes = platform::SafeFile::ReadAll(*file, error);
    try {
        // A read error is thrown as a DataError so that it shares the handling of a picture that
        // does not decode: log, delete the file, report false.
        if (!bytes) throw platform::DataError(error);
        info.IconTexture() = DecodeIcon(*bytes, info.textureName);
    } catch (const platform::DataError& e) {
        // A bad cached icon is fetched again.
        platform::Log::Error(std::string("cached promotion icon unusable, downloading it again: ") + e.what());
        fs::remove(*file, ec);
        return false;
    }
    platform::Log::Info("Cached Image Load Success " + info.textureName);
    Join(kind, info);
    return true;
}

void PromotionGameManager::DonwLoadCommonPromotionInfos() {
    platform::Log::Info("common icons to download: " + std::to_string(needUpdateCommonPromotionInfo.size()));
    // Takes at most one game into download, plus any whose icon has reached the cache by now, so
    // the two logged counts can differ by more than one.
    NextDownload(Common());
    platform::Log::Info("common icons left to download: " + std::to_string(needUpdateCommonPromotionInfo.size()));
}

void PromotionGameManager::DonwLoadHighlyPromotionInfos() { NextDownload(Highly()); }

template <class Info>
void PromotionGameManager::NextDownload(Kind<Info> kind) {
    // This flag keeps a single download per kind. The common and the highly recommended kind each
    // have their own, so one of each may run together.
    if (kind.inFlight) return;
    BackendManager* backend = BackendManager::GetInstance();
    while (!kind.queue.empty()) {
        // Returning before the pop leaves the game in the queue, and inFlight stays false, so a
        // later call can pick up from here.
        if (!backend) return;
        // Without a login the common icons wait for the next list.
        if (Info::kType == PromotionType::Common && !backend->IsLoginedPlayFab) return;
        Info next = std::move(kind.queue.front());
        kind.queue.pop_front();
        // Its icon may have come meanwhile, for the same game of an earlier list.
        if (TryCachedIcon(kind, next)) continue;
        // Both are set before the back-end is called, so a callback finds its game in place
        // however soon it comes. FinishDownload clears them.
        kind.current = next;
        kind.inFlight = true;
        platform::Ref<PromotionGameManager> self(this);
        const std::string name = next.textureName;
        auto onUrl = [self, name](const std::string& url) {
            if (self) self->DowloadImageFromUrl(url, name, Info::kType);
        };
        // A failed request for the address must also end in FinishDownload. Otherwise inFlight
        // would stay true and the rest of the queue would never be fetched.
        auto onFailure = [self] {
            if (!self) return;
            if constexpr (Info::kType == PromotionType::Highly) {
                self->FinishDownload(self->Highly(), nullptr);
            } else {
                self->FinishDownload(self->Common(), nullptr);
            }
        };
        if constexpr (Info::kType == PromotionType::Highly) {
            backend->DownLoadHighlyPromotionImageFromFileManagement(name, std::move(onUrl), std::move(onFailure));
        } else {
            backend->DownLoadCommonPromotionImageFromFileManagement(name, std::move(onUrl), std::move(onFailure));
        }
        // One request has been started, and its callbacks carry the queue on. The loop goes round
        // again only for games resolved from the cache.
        return;
    }
}

void PromotionGameManager::DowloadImageFromUrl(const std::string& URL, const std::string& savedTextureName,
                                               PromotionType type) {
    // Shared by the success, the refused picture and the network error, so each of these outcomes
    // releases the download slot. A null texture means that there is no icon.
    const auto finish = [this, type](std::shared_ptr<const platform::Texture> texture) {
        if (type == PromotionType::Highly) {
            FinishDownload(Highly(), std::move(texture));
        } else {
            FinishDownload(Common(), std::move(texture));
        }
    };
    platform::HttpRequest request;
    request.url = URL;
    request.maxAnswerBytes = kMaxIconBytes;
    engine().Get<platform::HttpClient>().Send(
        std::move(request), this,
        [this, type, savedTextureName, finish](const platform::HttpResponse& response) {
            platform::Log::Info("DownLoadSuccess");
            std::shared_ptr<const platform::Texture> texture;
            try {
                // Decoded before it is stored, so an answer that is not a usable picture does not
                // reach the cache.
                texture = DecodeIcon(response.body, savedTextureName);
            } catch (const platform::DataError& e) {
                platform::Log::Error(std::string("downloaded promotion icon refused: ") + e.what());
                finish(nullptr);
                return;
            }
            if (const auto data = PersistentData()) {
                const auto file =
                    PromotionCache::TextureFile(PromotionCache::TextureFolder(*data, type), savedTextureName);
                // The result is not needed: if the write fails, the texture in memory still serves
                // this run. The file is written even when the list has changed meanwhile, and a
                // queued game with the same icon then finds it through TryCachedIcon.
                if (file) PromotionCache::Write(*file, response.body);
            }
            finish(std::move(texture));
        },
        [finish, savedTextureName](const platform::HttpError& error) {
            platform::Log::Error("promotion icon " + savedTextureName + " not downloaded: " + error.code + " " +
                                 error.message);
            finish(nullptr);
        });
}

template <class Info>
void PromotionGameManager::FinishDownload(Kind<Info> kind, std::shared_ptr<const platform::Texture> texture) {
    // current is empty when Deal replaced the list during the download; the texture is then
    // dropped here. After a failure the game is left out of the list and not put back in the
    // queue.
    if (texture && kind.current) {
        Info info = *kind.current;
        info.IconTexture() = std::move(texture);
        info.iconTexturefrom = PromotionTextureFrom::Playfab;
        AddUnique(kind.list, info);
    }
    // Both must be cleared before the next download is asked for, because NextDownload returns at
    // once while inFlight is true.
    kind.current.reset();
    kind.inFlight = false;
    if constexpr (Info::kType == PromotionType::Highly) {
        // The event is fired after a failure too. This kind fires it before starting the next
        // download, the common kind afterwards, so there the list may already have gained games
        // found in the cache.
        Fire(kind.event);
        DonwLoadHighlyPromotionInfos();
    } else {
        DonwLoadCommonPromotionInfos();
        Fire(kind.event);
    }
}

// --- what is offered

std::vector<CommonPromotionGameInfo> PromotionGameManager::GetMoreGameIconListWithOutSelf() const {
    return Offerable(_commonPromotionGameList);
}

std::vector<HighlyPromotionGameInfo> PromotionGameManager::HighlyPromotionGameInfoList() const {
    // The game's own package never joins this list.
    return Offerable(_highlyPromotionGameList);
}

std::optional<CommonPromotionGameInfo> PromotionGameManager::GetIconAdsMessageItem() {
    const auto games = GetMoreGameIconListWithOutSelf();
    // Wraps at the end and also covers a list that has shrunk since the last call. With three
    // games, successive calls give 0, 1, 2 and then 0 again, as the index has reached 3.
    if (adsIconIndex < 0 || adsIconIndex >= static_cast<int>(games.size())) adsIconIndex = 0;
    auto& events = EventDispatcher::GetInstance().GetEventManagerInstance();
    if (games.empty()) {
        events.TriggerEvent(EventStringEnum::OnPromotionAdsOn, false);
        return std::nullopt;
    }
    const CommonPromotionGameInfo game = games[static_cast<std::size_t>(adsIconIndex)];
    // Advanced after the copy is taken, so the next call offers the following game. The index may
    // now equal the size, which the test above puts right.
    ++adsIconIndex;
    events.TriggerEvent(EventStringEnum::OnPromotionAdsOn, true);
    return game;
}

void PromotionGameManager::AddCommonPromotionItem(const CommonPromotionGameInfo& info) {
    AddUnique(_commonPromotionGameList, info);
}

void PromotionGameManager::AddHighlyPromotionItem(const HighlyPromotionGameInfo& info) {
    AddUnique(_highlyPromotionGameList, info);
}

int PromotionGameManager::LocalTextureIndex(const TextureList& list, std::string_view textureName) {
    // Without this test size() - 4 would wrap to a huge count, and the whole short name would be
    // compared as the stem.
    if (textureName.size() < 4) return -1;
    const std::string_view stem = textureName.substr(0, textureName.size() - 4);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Textures are matched without extension, so "icon.png" and "icon.jpg" both find the
        // texture named "icon". Case matters, and the first match wins.
        if (list[i] && list[i]->name() == stem) return static_cast<int>(i);
    }
    return -1;
}

} // namespace game
