/*
 * Lets project members attach files: JSON routes manage the records, and separate /storage routes
 * carry the bytes under a signed, expiring link. An upload takes three calls in order: startUpload
 * records the announced size and type and hands out a PUT link, putObject stages the bytes and
 * commits them, and completeUpload checks the stored size and marks the record done. A download
 * takes two, downloadLink and then getObject. The record written at the start is what the later
 * steps compare against, and the object key in it ties a link to its record. Deleting marks the
 * record first and then removes the bytes.
 */
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/support/files/AttachmentPathComponentSanitizer.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/PresignedStorage.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

// One instance serves every route installed below, so its mutex spans uploads of different
// projects too. Handlers may run on several threads at once; what belongs to one request stays in
// local variables.
class AttachmentEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // Completing an upload and committing an object's bytes exclude each other, so bytes
    // never land after the completion that fixed them.
    std::mutex completionMutex;

    // Here "id" is the upload's id, the one the completion route takes, while "attachment_id" is
    // the one tasks, downloads and deletions use. The "deleted_at" key is left out, not sent as
    // null, while the attachment is live.
    Json attachmentJSON(const WorkspaceDatabase::Attachment& attachment) {
        Json out = {{"id", attachment.uploadID},
                    {"workspace_id", attachment.workspaceID},
                    {"project_id", attachment.projectID},
                    {"work_item_id", attachment.workItemID},
                    {"attachment_id", attachment.attachmentID},
                    {"blob_id", attachment.blobID},
                    {"filename", attachment.filename},
                    {"content_type", attachment.contentType},
                    {"byte_size", attachment.byteSize},
                    {"created_by_user_id", attachment.createdByUserID},
                    {"created_at", timestamp(attachment.createdAt)}};
        if (attachment.deletedAt) out["deleted_at"] = timestamp(*attachment.deletedAt);
        return out;
    }

    // A client-chosen identifier or label: present, short, one line, no path separator.
    static std::optional<std::string> labelField(const Json& body, const char* key, std::size_t maximum) {
        // The limit counts bytes, not characters: ten letters of two bytes each use up 20. A
        // missing field and a malformed one both come back as nothing, so the caller answers them
        // alike.
        auto text = stringField(body, key);
        if (!text || text->empty() || text->size() > maximum || hasLineBreakOrControl(*text) ||
            text->find('/') != std::string::npos) {
            return std::nullopt;
        }
        return text;
    }

    // A client-chosen identifier that every client's file store keeps as it is: a label
    // the path sanitizer leaves unchanged, so no two identifiers share a folder.
    static std::optional<std::string> identifierField(const Json& body, const char* key) {
        auto text = labelField(body, key, maximumNameLength);
        // An identifier the sanitizer would change is refused, not rewritten, so the stored id is
        // the one the client sent.
        if (!text || AttachmentPathComponentSanitizer::sanitized(*text) != *text) return std::nullopt;
        return text;
    }

    // "type/subtype" of token characters, as a header field carries one media type.
    static bool isMediaType(const std::string& text) {
        // For "image/png" the slash is at 5 of 9 characters and both halves have text. "/png"
        // fails with the slash at 0, and "image/" fails because 5 + 1 is its whole length.
        const auto slash = text.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
        // A second slash, as in "a/b/c", has to be caught here, since the character test below
        // lets slashes through.
        if (text.find('/', slash + 1) != std::string::npos) return false;
        // Spaces, semicolons and line breaks are not in the set, so "text/plain; charset=utf-8" is
        // refused. The cast comes first because std::isalnum is undefined for negative values,
        // which a plain char can hold for bytes above 127.
        return std::all_of(text.begin(), text.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return std::isalnum(u) || c == '/' || c == '!' || c == '#' || c == '$' || c == '&' || c == '-' ||
                   c == '^' || c == '_' || c == '.' || c == '+';
        });
    }

    // Reserves an upload and answers with the link for its bytes; no file content passes through
    // here. The checks run from access to form to size, and the record is saved before a link is
    // signed, because putObject looks the record up by its key.
    void startUpload(const StoredUser& user, const Request& request, Response& response) {
        auto reached = shared.projectAccess(request.matches[1], request.matches[2], user, response);
        if (!reached) return;
        const auto& granted = reached->granted;
        const auto& found = reached->project;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto workItemID = labelField(*body, "work_item_id", maximumNameLength);
        auto filename = labelField(*body, "filename", maximumFilenameLength);
        // One media type, "type/subtype" without parameters: it goes back out as the
        // storage transfer's header field, which the PUT must then match exactly.
        auto contentType = stringField(*body, "content_type");
        // A malformed type is turned into a missing one, so both end in the same 422 below.
        if (contentType && (contentType->size() > maximumNameLength || !isMediaType(*contentType))) {
            contentType.reset();
        }
        // An absent size becomes null and fails the integer test, as 2.5 or "12" do. Zero is
        // accepted, a negative number is not.
        const Json size = body->value("byte_size", Json());
        // An id is generated only when its key is absent. One that is present but malformed stays
        // empty and is refused, so a client is not handed a different id than it asked for.
        const bool hasAttachmentID = body->contains("attachment_id");
        const bool hasBlobID = body->contains("blob_id");
        auto attachmentID = hasAttachmentID ? identifierField(*body, "attachment_id")
                                            : std::optional("attachment." + newID());
        auto blobID = hasBlobID ? identifierField(*body, "blob_id") : std::optional("blob." + newID());
        if (!workItemID || !filename || !contentType || !attachmentID || !blobID || !size.is_number_integer() ||
            size.get<std::int64_t>() < 0) {
            fail(response, 422, "An upload needs a task, a file name, a content type and a size.", "COMMAND_INVALID");
            return;
        }
        // A file of exactly the maximum size is still accepted.
        if (size.get<std::int64_t>() > shared.context.maximumAttachmentBytes) {
            fail(response, 413, "The file is larger than attachments may be.", "ATTACHMENT_TOO_LARGE");
            return;
        }
        const std::string uploadID = newID();
        // The values are positional and must follow the order of the struct's fields; the last two
        // mean not completed and not deleted. The object key is built from ids alone, in the form
        // the /storage route pattern matches, and the new upload id in it gives a repeated start
        // its own object.
        WorkspaceDatabase::Attachment upload{uploadID,     granted.workspace.id,
                                             found.id,    *workItemID,
                                             *attachmentID, *blobID,
                                             "projects/" + found.id + "/" + uploadID,
                                             *filename,    *contentType,
                                             size.get<std::int64_t>(), user.id,
                                             shared.now(),        false,
                                             std::nullopt};
        // Only a started upload goes on to get a link. The database decides whether the attachment
        // id is taken, so that answer can come only after the attempt to save.
        switch (db.startUpload(upload)) {
            case WorkspaceDatabase::UploadStart::started: break;
            case WorkspaceDatabase::UploadStart::idTaken:
                // Another member's file: uploading under its id would swap its bytes for
                // everyone who downloads it, and let the newcomer delete it.
                fail(response, 409, "Another member's file already uses this attachment id.", "ATTACHMENT_ID_IN_USE");
                return;
            case WorkspaceDatabase::UploadStart::failed:
                fail(response, 500, "The upload could not be saved.", std::nullopt);
                return;
        }
        // The same second is put into the signature and shown to the client. With a clock at 1000
        // and a lifetime of 900, both say 1900.
        const std::int64_t expiresAt = shared.now() + shared.context.presignedURLLifetimeSeconds;
        // The ids are returned because they may have been generated here. The Content-Type is
        // listed as required because putObject compares it exactly.
        answer(response, {{"upload_id", uploadID},
                          {"attachment_id", upload.attachmentID},
                          {"blob_id", upload.blobID},
                          {"object_key", upload.objectKey},
                          {"upload_url", shared.context.baseURL() + shared.context.storage.signedPath("PUT", upload.objectKey, expiresAt)},
                          {"upload_url_expires_at", timestamp(expiresAt)},
                          {"required_headers", {{"Content-Type", upload.contentType}}}});
    }

    // A storage answer: plain text, shown to the user as it is.
    static void storageFailure(Response& response, int status, const std::string& text) {
        response.status = status;
        response.set_content(text, "text/plain; charset=utf-8");
    }

    // The upload or attachment a presigned URL names, when its signature holds.
    std::optional<WorkspaceDatabase::Attachment> signedObject(const std::string& method, const Request& request,
                                                              Response& response) {
        // The capture is the key without the "/storage/" prefix, as startUpload built it.
        const std::string key = request.matches[1];
        // The signature is checked before the database is asked, so a request without a valid one
        // gets 403 whether or not the object exists. The method is part of the check, as it was of
        // the signing.
        if (!shared.context.storage.verify(method, key, request.get_param_value("expires"),
                                    request.get_param_value("signature"), shared.now())) {
            storageFailure(response, 403, "The transfer link has expired or is not valid.");
            return std::nullopt;
        }
        auto object = db.attachmentByObjectKey(key);
        // A deleted object counts as missing, so a link handed out before the deletion stops
        // working even if it has not expired.
        if (!object || object->deletedAt) {
            storageFailure(response, 404, "The file does not exist.");
            return std::nullopt;
        }
        return object;
    }

    // Receives the bytes of an upload. The body is still unread when this is called, so the link,
    // the state and the headers are judged before any of it is taken in.
    void putObject(const Request& request, Response& response, const httplib::ContentReader& reader) {
        auto upload = signedObject("PUT", request, response);
        if (!upload) {
            // The refused body has not been read. Closing the connection keeps its bytes from
            // being taken for the next request on it.
            response.set_header("Connection", "close");
            return;
        }
        // A completed object's bytes are fixed: its link cannot replace them.
        if (upload->completed) {
            storageFailure(response, 409, "This file has already been uploaded.");
            response.set_header("Connection", "close");
            return;
        }
        // Both headers are compared as text: for 1024 announced bytes the length must be "1024". A
        // transfer without a Content-Length yields an empty string and is refused.
        if (request.get_header_value("Content-Type") != upload->contentType ||
            request.get_header_value("Content-Length") != std::to_string(upload->byteSize)) {
            storageFailure(response, 400, "The upload does not match the size and type it was announced with.");
            response.set_header("Connection", "close");
            return;
        }
        // The bytes go to a staging file, so a transfer that breaks off leaves the object itself
        // untouched.
        const auto staged = shared.context.storage.stagingPath(upload->objectKey);
        std::int64_t written = 0;
        {
            // Opening truncates whatever an earlier try left at this path. The stream lives in its
            // own block, so the file is closed before it is committed.
            std::ofstream out(staged, std::ios::binary | std::ios::trunc);
            // Returning false stops the transfer, either because there are too many bytes or
            // because the write failed.
            reader([&](const char* data, std::size_t length) {
                written += static_cast<std::int64_t>(length);
                // Counted before it is written, so a surplus chunk does not reach the disk. With
                // 10 bytes announced, chunks of 8 and 4 bring the count to 12: the second is
                // dropped, and 12 differs from 10 in the check below.
                if (written > upload->byteSize) return false;
                out.write(data, static_cast<std::streamsize>(length));
                return static_cast<bool>(out);
            });
            // Flushing brings out a write error that buffering would hide until the file is
            // closed. The count then becomes -1, which no announced size equals, since startUpload
            // refuses negative ones.
            out.flush();
            if (!out) written = -1;
        }
        // Taken only once the body has arrived, so a slow sender does not hold up other uploads.
        // What was read about the record before this point may be out of date.
        std::lock_guard completion(completionMutex);
        // The upload may have been completed while these bytes arrived.
        auto current = db.attachmentByObjectKey(upload->objectKey);
        const bool completedMeanwhile = !current || current->completed || current->deletedAt;
        // The commit comes last on purpose: it runs only when the upload is still open and the
        // byte count is exact. A transfer that was cut short fails on the count and is answered
        // 400.
        if (completedMeanwhile || written != upload->byteSize ||
            !shared.context.storage.commit(upload->objectKey, staged)) {
            // The error code form of remove does not throw, and a staging file that cannot be
            // removed does not change the answer.
            std::error_code ignored;
            std::filesystem::remove(staged, ignored);
            if (completedMeanwhile) {
                storageFailure(response, 409, "This file has already been uploaded.");
            } else {
                storageFailure(response, 400, "The upload was incomplete.");
            }
            return;
        }
        // The bytes are in place but the upload is still open. Until completeUpload is called, the
        // same link can replace them while it is valid.
        response.status = 200;
    }

    void getObject(const Request& request, Response& response) {
        auto object = signedObject("GET", request, response);
        if (!object) return;
        // Bytes that were sent but not completed are not served. The size on disk is checked as
        // well, because the response announces its length from the record.
        if (!object->completed || shared.context.storage.size(object->objectKey) != object->byteSize) {
            storageFailure(response, 404, "The file does not exist.");
            return;
        }
        // The provider runs after this method has returned, so it must share ownership of the
        // stream. A stream held by value would not do, since the provider has to be copyable.
        auto file = std::make_shared<std::ifstream>(shared.context.storage.objectPath(object->objectKey), std::ios::binary);
        response.set_content_provider(
            static_cast<std::size_t>(object->byteSize), object->contentType,
            [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // The library calls this until the whole length is sent, and each call passes on
                // at most 256 KiB: a file of 600 KiB goes out as 256, 256 and 88.
                std::vector<char> buffer(std::min<std::size_t>(length, 256 * 1024));
                // Each call seeks to the offset it is given, so a request for part of the file
                // works like one for the whole.
                file->seekg(static_cast<std::streamoff>(offset));
                file->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                const auto got = file->gcount();
                // Nothing could be read although bytes are still owed, so the transfer is ended.
                if (got <= 0) return false;
                sink.write(buffer.data(), static_cast<std::size_t>(got));
                return true;
            });
    }

    // Fixes an upload once its bytes are stored. Repeating the call on a completed upload skips
    // the database write and gives the same answer, so a client that lost the reply can ask again.
    void completeUpload(const StoredUser& user, const Request& request, Response& response) {
        auto reached = shared.projectAccess(request.matches[1], request.matches[2], user, response);
        if (!reached) return;
        const auto& found = reached->project;
        auto uploadID = recordID(request.matches[3]);
        auto upload = uploadID ? db.upload(found.id, *uploadID) : std::nullopt;
        // Another member's upload gets the same 404 as one that does not exist.
        if (!upload || upload->createdByUserID != user.id || upload->deletedAt) {
            fail(response, 404, "Upload not found.", "UPLOAD_NOT_FOUND");
            return;
        }
        // Held from the size check to the database write, so putObject cannot commit other bytes
        // in between.
        std::lock_guard completion(completionMutex);
        if (shared.context.storage.size(upload->objectKey) != upload->byteSize) {
            fail(response, 409, "The file has not been uploaded yet.", "UPLOAD_INCOMPLETE");
            return;
        }
        if (!upload->completed && !db.completeUpload(upload->uploadID)) {
            fail(response, 500, "The upload could not be completed.", std::nullopt);
            return;
        }
        upload->completed = true;
        answer(response, attachmentJSON(*upload));
    }

    // Open to everyone with access to the project, not just the uploader. The record is looked up
    // again when the link is used, so a file deleted in the meantime is answered 404 there.
    void downloadLink(const StoredUser& user, const Request& request, Response& response) {
        auto reached = shared.projectAccess(request.matches[1], request.matches[2], user, response);
        if (!reached) return;
        const auto& found = reached->project;
        auto attachment = db.attachment(found.id, request.matches[3]);
        if (!attachment || attachment->deletedAt) {
            fail(response, 404, "Attachment not found.", "ATTACHMENT_NOT_FOUND");
            return;
        }
        const std::int64_t expiresAt = shared.now() + shared.context.presignedURLLifetimeSeconds;
        answer(response, {{"download_url", shared.context.baseURL() + shared.context.storage.signedPath("GET", attachment->objectKey, expiresAt)},
                          {"download_url_expires_at", timestamp(expiresAt)},
                          {"filename", attachment->filename},
                          {"content_type", attachment->contentType},
                          {"byte_size", attachment->byteSize}});
    }

    // Takes back a file that no task holds. The lookup also returns deleted records, which is what
    // lets a repeated call succeed with the first deletion's time.
    void deleteAttachment(const StoredUser& user, const Request& request, Response& response) {
        auto reached = shared.projectAccess(request.matches[1], request.matches[2], user, response);
        if (!reached) return;
        const auto& found = reached->project;
        const std::string attachmentID = request.matches[3];
        auto attachment = db.attachment(found.id, attachmentID);
        if (!attachment) {
            fail(response, 404, "Attachment not found.", "ATTACHMENT_NOT_FOUND");
            return;
        }
        // Only the uploader takes back a file, and only while no task holds it: a task's
        // file goes with a removal through the project's log.
        if (attachment->createdByUserID != user.id) {
            fail(response, 403, "Only the person who uploaded this file can delete it.", "FORBIDDEN");
            return;
        }
        // Already removed from its task (or taken back before): taking it back again
        // succeeds, and its bytes go.
        if (attachment->deletedAt) {
            shared.context.storage.remove(attachment->objectKey);
            answer(response, {{"attachment_id", attachmentID}, {"deleted_at", timestamp(*attachment->deletedAt)}});
            return;
        }
        // Looks through the files of each task in the project's current state. The flag stays
        // false when none of them has this id.
        bool held = false;
        shared.context.logs.inspect(found.id, [&](const ProjectState& state) {
            for (const auto& [itemID, files] : state.snapshot.attachmentsByWorkItem) {
                for (const auto& file : files) held = held || file.id.rawValue == attachmentID;
            }
        });
        if (held) {
            fail(response, 409, "A task still holds this file. Remove it from the task instead.", "ATTACHMENT_IN_USE");
            return;
        }
        // The record is marked before the bytes go, so signedObject turns links away before the
        // file disappears.
        if (!db.deleteAttachment(found.id, attachmentID, shared.now())) {
            fail(response, 404, "Attachment not found.", "ATTACHMENT_NOT_FOUND");
            return;
        }
        shared.context.storage.remove(attachment->objectKey);
        // Read again to report the time that was stored; the clock is used only if that cannot be
        // found.
        auto deleted = db.attachment(found.id, attachmentID);
        answer(response, {{"attachment_id", attachmentID},
                          {"deleted_at", timestamp(deleted && deleted->deletedAt ? *deleted->deletedAt : shared.now())}});
    }
};

}  // namespace

// The handlers share ownership of the area, so it lives as long as the server keeps them.
void installAttachmentEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<AttachmentEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    const std::string& wp = projectPattern;
    server.Post(wp + "/attachments/uploads", on(&AttachmentEndpoints::startUpload));
    server.Post(wp + "/attachments/uploads/" + uuidPattern + "/complete", on(&AttachmentEndpoints::completeUpload));
    // An attachment id is a label, not necessarily a UUID, so the pattern takes one whole path
    // segment. That is enough because labelField refuses a slash in it.
    server.Get(wp + "/attachments/([^/]+)/download", on(&AttachmentEndpoints::downloadLink));
    server.Delete(wp + "/attachments/([^/]+)", on(&AttachmentEndpoints::deleteAttachment));
    // The presigned transfers carry their own signature instead of a bearer token.
    const std::string objectPattern = "/storage/(projects/[0-9a-f-]{36}/[0-9a-f-]{36})";
    // The form with a content reader hands the body over in pieces, so a large file is not held in
    // memory as a whole.
    server.Put(objectPattern, [area](const Request& request, Response& response, const httplib::ContentReader& reader) {
        area->putObject(request, response, reader);
    });
    server.Get(objectPattern, [area](const Request& request, Response& response) { area->getObject(request, response); });
}

}  // namespace dovede::devserver
