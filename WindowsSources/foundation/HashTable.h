// CHashTable<Key, T>: chained hash table of object pointers. Each object
// carries its own key; the table owns its entries and bucket array, never the
// objects.
//
// Requirements:
//   - the object type T has  Key GetHashKey() const  (or a const Key&);
//   - the key type has  unsigned long GetHashValue(unsigned long buckets) const
//     and operator==.
// HashIdPair() gives the ((high << 16) + low) mod buckets hash of the
// identity keys in unsigned 32-bit arithmetic.
//
// There is no rehashing: the bucket count is fixed at construction.
#pragma once

#include <cstdint>

inline unsigned long HashIdPair(uint32_t high, uint32_t low, unsigned long buckets)
{
    return static_cast<uint32_t>((high << 16) + low) % buckets;
}

template <class Key, class T>
class CHashTable {
public:
    struct Entry {
        T* object;
        Entry* next;
    };

    explicit CHashTable(uint32_t buckets)
        : m_count(0), m_bucketCount(buckets ? buckets : 1), m_buckets(new Entry*[m_bucketCount]())
    {
    }

    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    ~CHashTable()
    {
        RemoveAll();
        delete[] m_buckets;
    }

    uint32_t BucketOf(const Key& key) const
    {
        return static_cast<uint32_t>(key.GetHashValue(m_bucketCount) % m_bucketCount);
    }

    // Links the object at the head of its bucket. An existing entry with the
    // same key is not looked for; the newer object is found first.
    Entry* Add(T* object)
    {
        Entry*& head = m_buckets[BucketOf(object->GetHashKey())];
        Entry* e = new Entry{object, head};
        head = e;
        ++m_count;
        return e;
    }

    T* Find(const Key& key) const
    {
        for (Entry* e = m_buckets[BucketOf(key)]; e; e = e->next)
            if (e->object->GetHashKey() == key)
                return e->object;
        return nullptr;
    }

    // Unlinks the first entry for key; the object itself is untouched.
    void Remove(const Key& key)
    {
        for (Entry** link = &m_buckets[BucketOf(key)]; *link; link = &(*link)->next) {
            if ((*link)->object->GetHashKey() == key) {
                Entry* e = *link;
                *link = e->next;
                delete e;
                --m_count;
                return;
            }
        }
    }

    // Unlinks the entry that holds exactly this object, if any.
    void RemoveObject(T* object)
    {
        for (Entry** link = &m_buckets[BucketOf(object->GetHashKey())]; *link; link = &(*link)->next) {
            if ((*link)->object == object) {
                Entry* e = *link;
                *link = e->next;
                delete e;
                --m_count;
                return;
            }
        }
    }

    // Frees every entry; the bucket array stays for further use.
    void RemoveAll()
    {
        for (uint32_t b = 0; b < m_bucketCount; ++b) {
            for (Entry* e = m_buckets[b]; e;) {
                Entry* next = e->next;
                delete e;
                e = next;
            }
            m_buckets[b] = nullptr;
        }
        m_count = 0;
    }

    int32_t GetCount() const { return m_count; }
    uint32_t GetBucketCount() const { return m_bucketCount; }
    // Head of one bucket's chain, for owners that walk the table.
    Entry* GetBucket(uint32_t b) const { return b < m_bucketCount ? m_buckets[b] : nullptr; }

private:
    int32_t m_count;
    uint32_t m_bucketCount;
    Entry** m_buckets;
};
