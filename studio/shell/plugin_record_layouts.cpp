// The records that the universal serial driver's sheet and the counter wizard edit are the
// project's own, handed over as their bytes: each field of one lies where the other has it.
#include <cstddef>
#include <utility>

#include "plugins/pulsetally/counter_table.h"
#include "plugins/serialtalk/ascii_port_record.h"
#include "studio/model/function_blocks.h"

namespace orvek::studio {
namespace {

// Stops the build unless a field of the plugin's record and its counterpart in the model's begin
// at the same offset and take the same number of bytes. The model's side may be a path into a
// nested member, such as txStart.kind: offsetof accepts that, and declval supplies an object to
// reach through without one being made. Types and meanings are not compared, so two 16-bit values
// would match one 32-bit value at the same offset. On failure the message names the pair, as in
// "txAddressDevice and txStart.kind". The macro brings its own semicolon, so the lines that use it
// have none.
#define ORVEK_SAME_FIELD(Plugin, plugin, Model, model)                                       \
  static_assert(offsetof(Plugin, plugin) == offsetof(Model, model) &&                        \
                    sizeof(Plugin::plugin) == sizeof(decltype(std::declval<Model>().model)), \
                #plugin " and " #model);

// Equal offsets alone would not show that one record goes on after its last listed field. With the
// total sizes equal as well, a copy of the whole record as bytes neither runs past the other nor
// leaves its tail unset. A field added to one record therefore needs its counterpart in the other,
// and a line in the list below so that its place is checked too.
static_assert(sizeof(serialtalk::AsciiPortRecord) == sizeof(model::AsciiPortConfig));
// The same holds for a counter's entry and the model's channel. Their size matters doubly where
// entries lie one after another, since a difference of one byte would shift each entry after the
// first by one byte more than the one before it. The pairs for this record stand at the end of the
// list; several differ in name, such as mode and function or fromHigherBlock and fallingBlocks,
// and a field called unused27 on the plugin's side is countStorage in the model.
static_assert(sizeof(pulsetally::CounterEntry) == sizeof(model::HscChannel));
// Each line pairs the plugin's name with the model's name for the same bytes. A Device and Number
// pair on the left is often one nested member on the right, as with txCount.kind and
// txCount.number. Similar names are no guide to the pairing: rxStartBitDevice lies on
// rxEnableBit.kind, while rxEnableBitNumber lies on rxPageBit. The unused and padding fields are
// listed too, so that a change in the filler shows up as well. When a field is renamed, moved or
// resized in either record, both records and the line here have to change together.
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStartBitDevice, model::AsciiPortConfig,
                 txStartBitKind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStartBitNumber, model::AsciiPortConfig, txStartBit)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txDoneBitDevice, model::AsciiPortConfig,
                 txDoneBitKind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txDoneBitNumber, model::AsciiPortConfig, txDoneBit)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txAddressDevice, model::AsciiPortConfig, txStart.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txAddressNumber, model::AsciiPortConfig,
                 txStart.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txCountDevice, model::AsciiPortConfig, txCount.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txCountNumber, model::AsciiPortConfig, txCount.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txChecksumOn, model::AsciiPortConfig,
                 txChecksumEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txChecksumType, model::AsciiPortConfig,
                 txChecksumMethod)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txChecksumSubtype, model::AsciiPortConfig,
                 txChecksumSubMethod)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStxOn, model::AsciiPortConfig, txStxEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStxLength, model::AsciiPortConfig, txStxCount)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStxText, model::AsciiPortConfig, txStx)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEtxOn, model::AsciiPortConfig, txEtxEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEtxLength, model::AsciiPortConfig, txEtxCount)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEtxText, model::AsciiPortConfig, txEtx)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStartBitOn, model::AsciiPortConfig,
                 txStartBitEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEndSilenceOn, model::AsciiPortConfig,
                 endSilenceEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEndSilenceDevice, model::AsciiPortConfig,
                 endSilence.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEndSilenceNumber, model::AsciiPortConfig,
                 endSilence.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEndBitOn, model::AsciiPortConfig,
                 txBitOptionEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEndBitDevice, model::AsciiPortConfig,
                 txBitOption.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txEndBitNumber, model::AsciiPortConfig,
                 txBitOption.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txErrorBitDevice, model::AsciiPortConfig,
                 txChecksumErrorBit.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txErrorBitNumber, model::AsciiPortConfig,
                 txChecksumErrorBit.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txErrorBitOn, model::AsciiPortConfig,
                 txChecksumErrorBitEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txSignatureOn, model::AsciiPortConfig,
                 txFrameRulesEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStartSilenceDevice, model::AsciiPortConfig,
                 startSilence.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStartSilenceNumber, model::AsciiPortConfig,
                 startSilence.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txStartSilenceOn, model::AsciiPortConfig,
                 startSilenceEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txDoneBitOn, model::AsciiPortConfig, txDoneBitEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txDataFormat, model::AsciiPortConfig, txDataFormat)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, unused1, model::AsciiPortConfig, padding1)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, txIntegerSize, model::AsciiPortConfig, txIntegerSize)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, byteOrder, model::AsciiPortConfig, byteFormat)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxEnableBitNumber, model::AsciiPortConfig, rxPageBit)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxDoneBitDevice, model::AsciiPortConfig,
                 rxDoneBitKind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxDoneBitNumber, model::AsciiPortConfig, rxDoneBit)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxAddressDevice, model::AsciiPortConfig, rxStart.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxAddressNumber, model::AsciiPortConfig,
                 rxStart.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxCountDevice, model::AsciiPortConfig, rxCount.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxCountNumber, model::AsciiPortConfig, rxCount.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxStxText, model::AsciiPortConfig, rxStx)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxStxLength, model::AsciiPortConfig, rxStxCount)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxEtxText, model::AsciiPortConfig, rxEtx)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxEtxLength, model::AsciiPortConfig, rxEtxCount)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxStxOn, model::AsciiPortConfig, rxStxEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxEtxOn, model::AsciiPortConfig, rxEtxEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxEnableBitOn, model::AsciiPortConfig, rxOptionFlag)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxTimeoutDevice, model::AsciiPortConfig,
                 rxTimeout.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxTimeoutNumber, model::AsciiPortConfig,
                 rxTimeout.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxTimeoutOn, model::AsciiPortConfig, rxTimeoutEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxTimeoutBitDevice, model::AsciiPortConfig,
                 rxTimeoutBit.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxTimeoutBitNumber, model::AsciiPortConfig,
                 rxTimeoutBit.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxErrorBitDevice, model::AsciiPortConfig,
                 rxChecksumErrorBit.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxErrorBitNumber, model::AsciiPortConfig,
                 rxChecksumErrorBit.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxStartBitDevice, model::AsciiPortConfig,
                 rxEnableBit.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxStartBitNumber, model::AsciiPortConfig,
                 rxEnableBit.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxTimeoutBitOn, model::AsciiPortConfig,
                 rxTimeoutBitEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxChecksumOn, model::AsciiPortConfig,
                 rxChecksumEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxChecksumType, model::AsciiPortConfig,
                 rxChecksumMethod)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxChecksumSubtype, model::AsciiPortConfig,
                 rxChecksumSubMethod)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxErrorBitOn, model::AsciiPortConfig,
                 rxChecksumErrorBitEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxStartOnByte, model::AsciiPortConfig, ruleOnByte)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxStartOnBit, model::AsciiPortConfig, ruleOnBit)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxBreakDevice, model::AsciiPortConfig, breakTime.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxBreakNumber, model::AsciiPortConfig,
                 breakTime.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxStartOnBreak, model::AsciiPortConfig,
                 ruleAfterBreak)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxDoneBitOn, model::AsciiPortConfig, rxDoneBitEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxCountOn, model::AsciiPortConfig, ruleByCount)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxBlockName, model::AsciiPortConfig, blockNames)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxBlockCount, model::AsciiPortConfig, blockNameCount)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxExecuteBlocksOn, model::AsciiPortConfig,
                 executeBlockEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, rxDataFormat, model::AsciiPortConfig, rxDataFormat)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, unused2, model::AsciiPortConfig, padding2)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, responseTimeoutDevice, model::AsciiPortConfig,
                 responseTimeout.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, responseTimeoutNumber, model::AsciiPortConfig,
                 responseTimeout.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, responseTimeoutOn, model::AsciiPortConfig,
                 responseTimeoutEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, responseTimeoutBitDevice, model::AsciiPortConfig,
                 responseTimeoutBit.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, responseTimeoutBitNumber, model::AsciiPortConfig,
                 responseTimeoutBit.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, responseTimeoutBitOn, model::AsciiPortConfig,
                 responseTimeoutBitEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, interframeDelayDevice, model::AsciiPortConfig,
                 interFrameDelay.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, interframeDelayNumber, model::AsciiPortConfig,
                 interFrameDelay.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, interframeDelayOn, model::AsciiPortConfig,
                 interFrameDelayEnabled)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, retryCountDevice, model::AsciiPortConfig,
                 retryCount.kind)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, retryCountNumber, model::AsciiPortConfig,
                 retryCount.number)
ORVEK_SAME_FIELD(serialtalk::AsciiPortRecord, retryCountOn, model::AsciiPortConfig,
                 retryCountEnabled)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, mode, model::HscChannel, function)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, interruptEnabled, model::HscChannel, interruptEnabled)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, interruptTransition, model::HscChannel, interruptEdge)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, interruptBlock, model::HscChannel, interruptBlock)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, counterEnabled, model::HscChannel, counterEnabled)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, presetCount, model::HscChannel, presetCount)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, counterType, model::HscChannel, counterType)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, unused27, model::HscChannel, countStorage)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, counterRegister, model::HscChannel, counterRegister)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, directionFromInput, model::HscChannel, pluginByte1)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, directionType, model::HscChannel, direction)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, directionOutput, model::HscChannel, directionOutputBit)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, inputA, model::HscChannel, inputA)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, directionInput, model::HscChannel, directionInput)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, alarmBit, model::HscChannel, alarmBit)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, presetOutput, model::HscChannel, presetOutputBits)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, presetOutputKind, model::HscChannel, presetOutputKinds)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, presetValueKind, model::HscChannel, presetValueKinds)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, presetValue, model::HscChannel, presetValues)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, fromHigherBlock, model::HscChannel, fallingBlocks)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, fromLowerBlock, model::HscChannel, risingBlocks)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, resetBlock, model::HscChannel, resetBlock)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, rateEnabled, model::HscChannel, rateEnabled)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, unused282, model::HscChannel, pluginByte2)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, rateRegister, model::HscChannel, rateRegister)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, timeSpan, model::HscChannel, timeSpan)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, alarmEnabled, model::HscChannel, alarmEnabled)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, alarmType, model::HscChannel, alarmType)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, limitKind, model::HscChannel, highLimitKind)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, limit, model::HscChannel, highLimit)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, lowKind, model::HscChannel, lowLimitKind)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, low, model::HscChannel, lowLimit)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, resetInput, model::HscChannel, resetBit)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, resetInputKind, model::HscChannel, resetBitKind)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, resetValueKind, model::HscChannel, resetValueKind)
ORVEK_SAME_FIELD(pulsetally::CounterEntry, resetValue, model::HscChannel, resetValue)

#undef ORVEK_SAME_FIELD

}  // namespace
}  // namespace orvek::studio
