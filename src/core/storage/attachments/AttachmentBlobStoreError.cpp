/*
 * Turns a blob store refusal into its user-facing sentence by visiting the variant, with sizes
 * formatted by ByteCountText.
 */
#include "core/storage/attachments/AttachmentBlobStoreError.hpp"

#include "core/support/text/ByteCountText.hpp"

namespace dovede {
namespace {

// One overload per alternative and no catch-all, so an alternative added to Value without its
// sentence fails to compile in std::visit.
struct Sentence {
    std::string operator()(const AttachmentBlobStoreError::FileTooLarge& error) const {
        return "Attachment is " + ByteCountText::fileStyle(error.byteSize) + ", which is larger than the " +
               ByteCountText::fileStyle(error.maxBytes) + " local attachment limit.";
    }
    // Names the actual size before the expected one, the reverse of the order in which the struct
    // declares them.
    std::string operator()(const AttachmentBlobStoreError::DownloadedBlobSizeMismatch& error) const {
        return "Downloaded attachment size was " + ByteCountText::fileStyle(error.actual) + ", expected " +
               ByteCountText::fileStyle(error.expected) + ".";
    }
    std::string operator()(const AttachmentBlobStoreError::MissingBlob& error) const {
        return "Attachment file is missing: " + error.blobID.rawValue + ".";
    }
    std::string operator()(const AttachmentBlobStoreError::EmptyFilename&) const {
        return "Attachment filename cannot be empty.";
    }
    std::string operator()(const AttachmentBlobStoreError::EmptyDownloadedBlob&) const {
        return "Downloaded attachment was empty.";
    }
};

}  // namespace

std::string AttachmentBlobStoreError::errorDescription() const { return std::visit(Sentence{}, value); }

}  // namespace dovede
