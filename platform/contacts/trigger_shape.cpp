#include "platform/contacts/trigger_shape.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/scene.h"

namespace gl {

void TriggerShape::Describe(Fields<TriggerShape>& f) {
  f.Value("size", &TriggerShape::size);
  f.Value("radius", &TriggerShape::radius);
  f.Value("offset", &TriggerShape::offset);
  f.Value("layer", &TriggerShape::layer);
  f.Value("mask", &TriggerShape::mask);
}

MemberSetter<ContactLayer> Codec<ContactLayer>::Parse(const Json& j, FieldContext& ctx) {
  if (!j.is_string()) codec_detail::Fail("expected the name of a contact layer, got " + codec_detail::TypeName(j));
  if (!ctx.assets) codec_detail::Fail("no asset source to find contact layers");
  ContactLayer layer{1u << ctx.assets->ContactLayerIndex(j.get<std::string>())};
  return [layer](ContactLayer& m, Object* const*) { m = layer; };
}

MemberSetter<ContactMask> Codec<ContactMask>::Parse(const Json& j, FieldContext& ctx) {
  if (!j.is_array()) codec_detail::Fail("expected a list of contact layer names, got " + codec_detail::TypeName(j));
  if (!ctx.assets) codec_detail::Fail("no asset source to find contact layers");
  ContactMask mask{0};
  for (auto& e : j) {
    if (!e.is_string()) codec_detail::Fail("expected a list of contact layer names, got a list holding " + codec_detail::TypeName(e));
    mask.bits |= 1u << ctx.assets->ContactLayerIndex(e.get<std::string>());
  }
  return [mask](ContactMask& m, Object* const*) { m = mask; };
}

void TriggerShape::OnCreated() { Contacts(scene()).Add(this); }
void TriggerShape::OnDestroyed() { Contacts(scene()).Remove(this); }

void ContactSystem::Add(TriggerShape* shape) {
  if (shape->registered_) return;
  // A new shape may take the memory of one removed this step: settle those first.
  if (removed_.count(shape)) Purge();
  shape->registered_ = true;
  shape->key_ = nextKey_++;
  sweep_.push_back({shape, &shape->object(), 0, 0, 0, 0, {}, 0, 0, 0, false});
  ++added_;
}

void ContactSystem::Remove(TriggerShape* shape) {
  if (!shape->registered_) return;
  shape->registered_ = false;
  // Entries go in one pass at the next step, so a scene unload stays linear.
  removed_.insert(shape);
}

void ContactSystem::Purge() {
  if (removed_.empty()) return;
  auto gone = [this](const Entry& e) { return removed_.count(e.shape) > 0; };
  added_ -= static_cast<std::size_t>(std::count_if(sweep_.end() - static_cast<std::ptrdiff_t>(added_), sweep_.end(), gone));
  std::erase_if(sweep_, gone);
  removed_.clear();
}

void ContactSystem::DropObject(const Object* object) {
  // Noted only: a step that removes many objects forgets their pairs in one
  // pass, not one pass over every pair for each of them.
  dropped_.push_back(object->id());
}

void ContactSystem::Forget() const {
  if (dropped_.empty()) return;
  std::sort(dropped_.begin(), dropped_.end());
  auto gone = [this](std::uint64_t id) { return std::binary_search(dropped_.begin(), dropped_.end(), id); };
  std::erase_if(current_, [&](const Pair& p) { return gone(p.a) || gone(p.b); });
  dropped_.clear();
}

std::size_t ContactSystem::PairCount() const {
  Forget();
  return current_.size();
}

bool ContactSystem::Overlap(const Entry& p, const Entry& q) {
  if (p.maxY < q.minY || q.maxY < p.minY) return false;
  if (p.radius > 0 && q.radius > 0) {
    float dx = p.center.x - q.center.x, dy = p.center.y - q.center.y, r = p.radius + q.radius;
    return dx * dx + dy * dy <= r * r;
  }
  if (p.radius > 0 || q.radius > 0) {
    const Entry& c = p.radius > 0 ? p : q;
    const Entry& b = p.radius > 0 ? q : p;
    float nx = std::clamp(c.center.x, b.minX, b.maxX), ny = std::clamp(c.center.y, b.minY, b.maxY);
    float dx = c.center.x - nx, dy = c.center.y - ny;
    return dx * dx + dy * dy <= c.radius * c.radius;
  }
  return true;  // two boxes whose x and y ranges meet
}

void ContactSystem::Step() {
  Purge();
  Forget();
  // Update every shape's bounds; inactive shapes are out of this step.
  std::uint32_t layers = 0;  // every layer some live shape is on
  for (auto& e : sweep_) {
    e.live = e.shape->IsActive();
    if (!e.live) continue;
    e.layer = e.shape->layer.bit;
    layers |= e.layer;
    e.mask = e.shape->mask.bits;
    Affine m = e.object->WorldMatrix();
    Vec2 c = m.Apply(e.shape->offset);
    Vec2 s = e.object->LossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    e.center = c;
    if (e.shape->radius > 0) {
      e.radius = e.shape->radius * std::max(sx, sy);
      e.minX = c.x - e.radius, e.maxX = c.x + e.radius, e.minY = c.y - e.radius, e.maxY = c.y + e.radius;
    } else {
      e.radius = 0;
      float hx = e.shape->size.x * sx * 0.5f, hy = e.shape->size.y * sy * 0.5f;
      e.minX = c.x - hx, e.maxX = c.x + hx, e.minY = c.y - hy, e.maxY = c.y + hy;
    }
  }
  // Insertion sort on x: shapes move a little per step, so the list is nearly
  // sorted. Shapes made since the last step sit at the end in no order: sorted
  // on their own and merged in, a wave of new enemies costs no more than the
  // list's length (inserted one by one, each would shift half the list).
  const std::size_t old = sweep_.size() - added_;
  auto byX = [](const Entry& a, const Entry& b) { return a.minX < b.minX; };
  for (std::size_t i = 1; i < old; ++i) {
    Entry e = sweep_[i];
    std::size_t j = i;
    while (j > 0 && sweep_[j - 1].minX > e.minX) {
      sweep_[j] = sweep_[j - 1];
      --j;
    }
    sweep_[j] = e;
  }
  if (old < sweep_.size()) {
    std::sort(sweep_.begin() + static_cast<std::ptrdiff_t>(old), sweep_.end(), byX);
    std::inplace_merge(sweep_.begin(), sweep_.begin() + static_cast<std::ptrdiff_t>(old), sweep_.end(), byX);
  }
  added_ = 0;
  next_.clear();
  // Left to right, each shape meets the shapes before it whose x range reaches
  // it, looked for only among the layers it meets: many shapes on one spot
  // that ignore each other (a crowd of enemies) cost nothing between them.
  for (auto& open : open_) open.clear();
  for (std::size_t i = 0; i < sweep_.size(); ++i) {
    const Entry& p = sweep_[i];
    if (!p.live) continue;
    // Only the layers some shape is on: a shape that meets everything (the
    // default mask) would otherwise look through all 32 lists.
    for (std::uint32_t bits = p.mask & layers; bits != 0; bits &= bits - 1) {
      auto& open = open_[static_cast<std::size_t>(std::countr_zero(bits))];
      // Shapes whose x range ended before this one begins are done with.
      std::erase_if(open, [&](std::uint32_t j) { return sweep_[j].maxX < p.minX; });
      for (std::uint32_t j : open) {
        const Entry& q = sweep_[j];
        if (q.object == p.object || (q.mask & p.layer) == 0 || !Overlap(p, q)) continue;
        bool pFirst = p.object->id() < q.object->id();
        next_.push_back(pFirst ? Pair{p.object->id(), p.shape->key_, q.object->id(), q.shape->key_, p.shape, q.shape, p.object, q.object}
                               : Pair{q.object->id(), q.shape->key_, p.object->id(), p.shape->key_, q.shape, p.shape, q.object, p.object});
      }
    }
    for (std::uint32_t bits = p.layer; bits != 0; bits &= bits - 1)
      open_[static_cast<std::size_t>(std::countr_zero(bits))].push_back(static_cast<std::uint32_t>(i));
  }
  // In a side-scroller objects are made left to right, so the sweep usually
  // finds pairs already in id order: check before sorting.
  if (!std::is_sorted(next_.begin(), next_.end())) std::sort(next_.begin(), next_.end());
  next_.erase(std::unique(next_.begin(), next_.end()), next_.end());

  // Report pairs that were not there in the last step, in id order.
  std::vector<Pair> fresh;
  std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(), std::back_inserter(fresh));
  std::swap(current_, next_);
  for (const Pair& p : fresh) {
    struct Side {
      Object* self;
      TriggerShape* mine;
      Object* other;
      TriggerShape* theirs;
    };
    for (const Side& s : {Side{p.objA, p.sa, p.objB, p.sb}, Side{p.objB, p.sb, p.objA, p.sa}}) {
      // A handler earlier in this pass may have switched either side off.
      if (!s.self->activeInHierarchy() || !s.other->activeInHierarchy()) continue;
      for (std::size_t k = 0; k < s.self->behaviours().size(); ++k) {
        Behaviour* b = s.self->behaviours()[k].get();
        if (b->IsActive()) b->OnContactBegin(Contact{*s.other, *s.mine, *s.theirs});
      }
    }
  }
}

}  // namespace gl
